/*
 * Helps data-entry fields refuse bad input before and while it is typed. The validators read a
 * field through EntryField and, when they stop, put in the default, give the focus and select the
 * text; the QWidget overloads wrap the widget in a short-lived WidgetField, so anything remembered
 * between calls is kept on the widget itself. NumKeyPress decides on one character, and
 * NumKeyFilter applies it to key presses, input-method commits, pastes and drops. A character that
 * needs changing is sent again as a new event, which passes the same filter a second time
 * unchanged.
 */
#include "data/Validators.h"

#include "data/GridCheck.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QGuiApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>

#include <memory>

namespace jxc {

namespace {

constexpr QChar kBackspace(8);
constexpr QChar kChineseFullStop(0x3002);  // 。

// Runs one step of a validator; a step the field cannot take is skipped.
template <typename F>
void tryStep(F&& step) {
    // Each step gets its own try block, so a field that throws on one step still receives the
    // later ones.
    try {
        step();
    } catch (...) {
    }
}

// Steps 2 and 3 of every validator: the default text, the selection, the focus.
void markForAttention(EntryField& ctl, const QString& sDefault) {
    // An empty default means "keep what the operator typed", so the text is not cleared.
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
    // A property that was never set gives an empty string, so an untouched widget reads the same
    // as one whose tag was cleared.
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
    // Reached for other widget types and for a null or deleted widget, because every cast of a
    // null pointer fails.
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
            // findText gives -1 for no match, and passing that on would clear the current choice.
            if (i >= 0)
                c->setCurrentIndex(i);
        }
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w_)) {
        // Text that does not parse as a date leaves the shown date as it was.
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
    // A list-only combo box has no line edit, so nothing is selected there.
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
    // If reading throws, text stays empty and the field counts as empty, so the check stops.
    tryStep([&] { text = ctl.text(); });
    if (!text.isEmpty())
        return false;
    markForAttention(ctl, sDefault);
    return true;
}

bool CheckZero(EntryField& ctl, const QString& sDefault) {
    QString text;
    tryStep([&] { text = ctl.text(); });
    // Only zero stops: "0.00" and "abc" do, while "-5" passes.
    if (Val(text) != 0)
        return false;
    markForAttention(ctl, sDefault);
    return true;
}

bool ConfirmOnce(EntryField& ctl, const QString& sDefault) {
    QString tag;
    tryStep([&] { tag = ctl.tag(); });
    // With the tag empty, the first call marks it "T" and returns true; the second call finds "T"
    // and returns false without touching the field.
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

// The temporary wrapper may go after each call because the "T" is stored in the widget's property,
// where the next call finds it.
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
    // Done before the lookup, so "。" is kept when the set holds "."; with the keys "0123" it is
    // dropped.
    if (key == kChineseFullStop)
        key = QLatin1Char('.');
    // The default is written back to the caller's string, so NumKeyFilter's own key set is filled
    // at its first use here.
    if (sKeys.isEmpty())
        sKeys = defaultNumKeys();
    // Tested ahead of the set, which need not list backspace.
    if (key == kBackspace)
        return key;
    if (key.isNull())
        return {};
    // Both sides are upper-cased for the comparison, but the key is returned as typed: "a" against
    // the set "ABC" gives "a".
    const QString allowed = sKeys.toUpper();
    return allowed.contains(QString(key).toUpper()) ? key : QChar();
}

QChar NumKeyPress(QChar key) {
    QString keys;
    return NumKeyPress(key, keys);
}

namespace {

// The line edit a filtered widget edits: itself, or an editable combo box's.
QLineEdit* lineEditOf(QObject* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return nullptr;
}

}  // namespace

NumKeyFilter::NumKeyFilter(QObject* parent, QString sKeys, PasteRule rule)
    : QObject(parent), keys_(std::move(sKeys)), rule_(rule) {}

bool NumKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // With no predicate set the filter is on. Returning false hands the event to the widget
    // untouched.
    if (active_ && !active_()) return false;
    QLineEdit* box = lineEditOf(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Must come before typed(), which lets Ctrl combinations through and would leave the paste
        // to the line edit unfiltered.
        if (box && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            paste(*box, QGuiApplication::clipboard()->text(), box->selectionStart(), box->selectedText().size());
            return true;
        }
        return typed(watched, event);
    case QEvent::InputMethod: return typed(watched, event);
    case QEvent::ContextMenu:
        if (!box) return false;
        contextMenu(*box, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A drag that began in this same box is left to the line edit, which can move its own
        // text. For a combo box the drop is handled when it reaches the line edit, where the
        // filter is installed too.
        if (!box || box != watched || drop->source() == box || !drop->mimeData()->hasText()) return false;
        // Taken in place of the line edit's own drop, at the point dropped on.
        if (paste(*box, drop->mimeData()->text(), box->cursorPositionAt(drop->position().toPoint()), 0))
            drop->acceptProposedAction();
        else
            drop->ignore();
        // Consumed even when refused, otherwise the line edit would insert the text itself.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // X11 pastes the selection with the middle button, where it was pressed.
        if (!box || box != watched || static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        box->deselect();
        paste(*box, QGuiApplication::clipboard()->text(QClipboard::Selection), box->cursorPosition(), 0);
        return true;
    }
    default: return false;
    }
}

bool NumKeyFilter::typed(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar c = text.at(0);
        // These control characters are not in the key set and would be swallowed below, breaking
        // the windows' own handling of Enter, Tab and Escape.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QChar(27))
            return false;
        const QChar kept = NumKeyPress(c, keys_);
        if (kept.isNull())
            return true;
        // An unchanged character travels on in its original event, and the widget inserts it.
        if (kept == c)
            return false;
        // "。" typed: deliver "." in its place.
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), QString(kept),
                           key->isAutoRepeat(), ushort(key->count()));
        // This comes back through the filter, but "." is now kept as it is, so the recursion ends
        // after one round.
        QCoreApplication::sendEvent(watched, &replaced);
        return true;
    }
    auto* im = static_cast<QInputMethodEvent*>(event);
    const QString commit = im->commitString();
    // Text still being composed has no commit string and must reach the widget for the composition
    // to go on.
    if (commit.isEmpty())
        return false;
    QString kept;
    for (const QChar c : commit) {
        const QChar k = NumKeyPress(c, keys_);
        if (!k.isNull())
            kept += k;
    }
    // With the default keys "12" passes as it is, while "1。a" becomes "1." and is sent again
    // below.
    if (kept == commit)
        return false;
    QInputMethodEvent replaced(im->preeditString(), im->attributes());
    // Preedit text, attributes and replacement range are carried over, so the widget sees the same
    // edit with just the committed text changed. It is sent even when kept is empty, so the
    // composition state is still updated.
    replaced.setCommitString(kept, im->replacementStart(), im->replacementLength());
    QCoreApplication::sendEvent(watched, &replaced);
    return true;
}

std::optional<QString> NumKeyFilter::pasteText(const QString& text, int from, int length, const QString& pasted) const {
    QString t = pasted.trimmed();
    t.replace(kChineseFullStop, QLatin1Char('.'));
    if (t.isEmpty()) return std::nullopt;
    // A copy, because NumKeyPress may fill in an empty set and this method is const.
    QString keys = keys_;
    for (const QChar c : t) {
        const QChar k = NumKeyPress(c, keys);
        // NumKeyPress passes backspace as a key, but as a pasted character it would be stored in
        // the text.
        if (k.isNull() || k == kBackspace) return std::nullopt;
    }
    // The whole resulting text is judged, not the pasted piece: "1.2" is a number by itself, but
    // pasted at the end of "12.5" it would give "12.51.2" and is refused.
    if (rule_ == PasteRule::Number) {
        QString after = text;
        after.replace(from, length, t);
        if (numberFault(after) != NumberFault::None) return std::nullopt;
    }
    return t;
}

bool NumKeyFilter::paste(QLineEdit& box, const QString& pasted, int from, int length) const {
    // A read-only box takes nothing, as the line edit itself would not.
    if (box.isReadOnly()) return false;
    if (from < 0) from = box.cursorPosition(), length = 0;  // no selection
    const std::optional<QString> t = pasteText(box.text(), from, length, pasted);
    if (!t) {
        prompter().beep();
        return false;
    }
    // insert() replaces whatever is selected, so selecting the range first makes the paste
    // overwrite it; with length 0 the caret is placed and nothing is removed.
    if (length > 0)
        box.setSelection(from, length);
    else
        box.setCursorPosition(from);
    box.insert(*t);
    return true;
}

void NumKeyFilter::contextMenu(QLineEdit& box, const QPoint& globalPos) const {
    // The line edit's own menu, its paste item (known by its text, which
    // Qt gives no other name) through this filter.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    // Looked up in QLineEdit's own translation context, so it matches the menu's text in the
    // running language.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* a : menu->actions()) {
        // Text after a tab is the shortcut hint and is cut off before comparing.
        if (a->text().section(QLatin1Char('\t'), 0, 0) != pasteText) continue;
        // Without this the line edit's own paste would also run, bypassing the filter.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        // Over the selection the menu was opened on.
        QPointer<QLineEdit> target(&box);
        const int from = box.selectionStart(), length = int(box.selectedText().size());
        QObject::connect(a, &QAction::triggered, menu.get(), [this, target, from, length] {
            if (target) paste(*target, QGuiApplication::clipboard()->text(), from, length);
        });
    }
    // Blocks until the menu closes, which keeps the menu and its connections alive while an item
    // is being triggered.
    menu->exec(globalPos);
}

NumKeyFilter* installNumKeyFilter(QWidget* w, const QString& sKeys, PasteRule rule) {
    if (!w)
        return nullptr;
    // In an editable combo box a key can pass this filter twice, once on the box and once on its
    // line edit. That changes nothing, since a kept character filters to itself.
    auto* filter = new NumKeyFilter(w, sKeys, rule);
    w->installEventFilter(filter);
    // A combo box passes keys on to its line edit; drops and the middle
    // button reach the line edit itself.
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->installEventFilter(filter);
    return filter;
}

// ---------------------------------------------------------------------------
// Small tests

bool IsLetter(const QString& sText) {
    if (sText.isEmpty())
        return false;
    const char16_t c = sText.at(0).toUpper().unicode();
    // The test on the original character shuts out non-ASCII letters whose upper case is ASCII,
    // such as "ı", which becomes "I".
    return sText.at(0).unicode() < 128 && c >= u'A' && c <= u'Z';
}

bool FileExists(const QString& sPath) {
    if (sPath.isEmpty() || QFileInfo(sPath).isDir())
        return false;
    QFile f(sPath);
    // Opening the file tests read access as well as existence.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    return true;
}

}  // namespace jxc
