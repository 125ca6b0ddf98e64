#include "data/Validators.h"

#include "platform/Value.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace jxc {

namespace {

constexpr QChar kBackspace(8);
constexpr QChar kChineseFullStop(0x3002);  // 。

// Runs one step of a validator; a step the field cannot take is skipped.
template <typename F>
void tryStep(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

// Steps 2 and 3 of every validator: the default text, the selection, the focus.
void markForAttention(EntryField& ctl, const QString& sDefault) {
    if (!sDefault.isEmpty())
        tryStep([&] { ctl.setText(sDefault); });
    // Focus first: a line edit may change its selection when it gains focus.
    tryStep([&] { ctl.setFocus(); });
    tryStep([&] { ctl.selectAll(); });
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry fields

QString widgetTag(const QWidget* w) {
    return w ? w->property(kTagProperty).toString() : QString();
}

void setWidgetTag(QWidget* w, const QString& tag) {
    if (w)
        w->setProperty(kTagProperty, tag);
}

QString WidgetField::text() const {
    if (auto* e = qobject_cast<QLineEdit*>(w_))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w_))
        return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w_))
        return s->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w_))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w_))
        return t->toPlainText();
    return {};
}

void WidgetField::setText(const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w_)) {
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w_)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // A list-only combo box takes only one of its items.
            const int i = c->findText(text);
            if (i >= 0)
                c->setCurrentIndex(i);
        }
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w_)) {
        const QDateTime v = fromDbDateTime(text);
        if (v.isValid())
            d->setDateTime(v);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w_)) {
        p->setPlainText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(w_)) {
        t->setPlainText(text);
    }
}

void WidgetField::selectAll() {
    if (auto* e = qobject_cast<QLineEdit*>(w_))
        e->setSelection(0, int(e->text().size()));
    else if (auto* c = qobject_cast<QComboBox*>(w_); c && c->lineEdit())
        c->lineEdit()->setSelection(0, int(c->lineEdit()->text().size()));
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w_))
        s->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w_))
        p->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(w_))
        t->selectAll();
}

void WidgetField::setFocus() {
    if (w_)
        w_->setFocus(Qt::OtherFocusReason);
}

QString WidgetField::tag() const {
    return widgetTag(w_);
}

void WidgetField::setTag(const QString& tag) {
    setWidgetTag(w_, tag);
}

// ---------------------------------------------------------------------------
// Validators

bool CheckEmpty(EntryField& ctl, const QString& sDefault) {
    QString text;
    tryStep([&] { text = ctl.text(); });
    if (!text.isEmpty())
        return false;
    markForAttention(ctl, sDefault);
    return true;
}

bool CheckZero(EntryField& ctl, const QString& sDefault) {
    QString text;
    tryStep([&] { text = ctl.text(); });
    if (Val(text) != 0)
        return false;
    markForAttention(ctl, sDefault);
    return true;
}

bool ConfirmOnce(EntryField& ctl, const QString& sDefault) {
    QString tag;
    tryStep([&] { tag = ctl.tag(); });
    if (!tag.isEmpty())
        return false;
    markForAttention(ctl, sDefault);
    tryStep([&] { ctl.setTag(QStringLiteral("T")); });
    return true;
}

bool CheckEmpty(QWidget* ctl, const QString& sDefault) {
    WidgetField f(ctl);
    return CheckEmpty(f, sDefault);
}

bool CheckZero(QWidget* ctl, const QString& sDefault) {
    WidgetField f(ctl);
    return CheckZero(f, sDefault);
}

bool ConfirmOnce(QWidget* ctl, const QString& sDefault) {
    WidgetField f(ctl);
    return ConfirmOnce(f, sDefault);
}

// ---------------------------------------------------------------------------
// Key filter

QString defaultNumKeys() {
    return QStringLiteral("0123456789.") + kChineseFullStop;
}

QChar NumKeyPress(QChar key, QString& sKeys) {
    if (key == kChineseFullStop)
        key = QLatin1Char('.');
    if (sKeys.isEmpty())
        sKeys = defaultNumKeys();
    if (key == kBackspace)
        return key;
    if (key.isNull())
        return {};
    const QString allowed = sKeys.toUpper();
    return allowed.contains(QString(key).toUpper()) ? key : QChar();
}

QChar NumKeyPress(QChar key) {
    QString keys;
    return NumKeyPress(key, keys);
}

NumKeyFilter::NumKeyFilter(QObject* parent, QString sKeys) : QObject(parent), keys_(std::move(sKeys)) {}

bool NumKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar c = text.at(0);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QChar(27))
            return false;
        const QChar kept = NumKeyPress(c, keys_);
        if (kept.isNull())
            return true;
        if (kept == c)
            return false;
        // "。" typed: deliver "." in its place.
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), QString(kept),
                           key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(watched, &replaced);
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QString commit = im->commitString();
        if (commit.isEmpty())
            return false;
        QString kept;
        for (const QChar c : commit) {
            const QChar k = NumKeyPress(c, keys_);
            if (!k.isNull())
                kept += k;
        }
        if (kept == commit)
            return false;
        QInputMethodEvent replaced(im->preeditString(), im->attributes());
        replaced.setCommitString(kept, im->replacementStart(), im->replacementLength());
        QCoreApplication::sendEvent(watched, &replaced);
        return true;
    }
    return false;
}

NumKeyFilter* installNumKeyFilter(QWidget* w, const QString& sKeys) {
    if (!w)
        return nullptr;
    auto* filter = new NumKeyFilter(w, sKeys);
    w->installEventFilter(filter);
    return filter;
}

// ---------------------------------------------------------------------------
// Small tests

bool IsLetter(const QString& sText) {
    if (sText.isEmpty())
        return false;
    const char16_t c = sText.at(0).toUpper().unicode();
    return sText.at(0).unicode() < 128 && c >= u'A' && c <= u'Z';
}

bool FileExists(const QString& sPath) {
    if (sPath.isEmpty() || QFileInfo(sPath).isDir())
        return false;
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    return true;
}

}  // namespace jxc
