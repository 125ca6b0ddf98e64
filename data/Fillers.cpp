#include "data/Fillers.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace jxc {

namespace {

constexpr int kAskAfterRows = 5000;   // asks once more than this many rows are loaded
constexpr int kStopAfterRows = 10000; // stops once more than this many rows are loaded

const QString kMasked = QStringLiteral("隐藏");

std::shared_ptr<Database> database() {
    if (!g_db || !g_db->isOpen()) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    return g_db;
}

// Runs one step of a routine whose failing steps are skipped.
template <typename F>
void guarded(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

// The value's ordinary text form: numbers without fixed decimals, dates in
// the short date form (with the time when there is one), Booleans True/False.
QString plainText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return Format(v.toDouble(), QString());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0)) return shortDateText(dt.date());
        return shortDateText(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("H:mm:ss"));
    }
    case QMetaType::QDate: return shortDateText(v.toDate());
    default: return v.toString();
    }
}

// A value read as a condition: Booleans and numbers as such, text that reads
// as a number or True/False likewise; `readable` is false for other text.
bool isTrue(const QVariant& v, bool& readable) {
    readable = true;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString();
        readable = ToFlag(s, false) || !ToFlag(s, true);
        return ToFlag(s, false);
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        readable = ok;
        return ok && d != 0;
    }
    }
}

bool isPasswordField(const QString& name) { return name.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0; }

struct Column {
    int field;
    bool sex;
    bool password;
    FieldType type;
};

// The text of one cell after the first: the first display rule that applies.
QString cellText(const QVariant& v, const Column& c) {
    if (v.isNull() || !v.isValid()) return {};
    if (c.sex) {
        bool readable = true;
        const bool female = isTrue(v, readable);
        if (!readable) return v.toString();  // a sex stored as text ("男"/"女") shows as stored
        return female ? QStringLiteral("女") : QStringLiteral("男");
    }
    if (c.password) return kMasked;
    if (c.type == FieldType::Boolean) {
        bool readable = true;
        return isTrue(v, readable) ? QStringLiteral("是") : QStringLiteral("否");
    }
    if (isFloatingValue(c.type, v)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) return Format(d, QStringLiteral("0.00##"));
    }
    return plainText(v);
}

// The main window's progress bar while a list fills.
class ListProgress {
public:
    explicit ListProgress(int rows) {
        guarded([&] {
            bar_ = hookMainProgressBar ? hookMainProgressBar() : nullptr;
            if (!bar_) return;
            bar_->setVisible(true);
            step_ = rows > 0 ? float(bar_->maximum()) / float(rows) : 0.0f;
        });
    }
    void rowDone(int r) {
        if (!bar_) return;
        const int v = int(std::lround(double(float(r) * step_)));
        bar_->setValue(std::clamp(v, bar_->minimum(), bar_->maximum()));
    }
    void hide() {
        if (bar_) bar_->setVisible(false);
    }

private:
    QPointer<QProgressBar> bar_;
    float step_ = 0.0f;
};

// Appends one "code—name" item per row of the recordset, from its first row.
void fillCodeNames(QComboBox* cbo, Recordset& rs) {
    if (!cbo || rs.recordCount() == 0) return;
    const int code = rs.fieldIndex(QStringLiteral("编号"));
    const int name = rs.fieldIndex(QStringLiteral("名称"));
    QStringList items;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        guarded([&] { items << plainText(rs.value(code)) + kCodeNameDash + plainText(rs.value(name)); });
    cbo->addItems(items);
}

}  // namespace

QString shortDateFormat() { return QLocale(QLocale::Chinese, QLocale::China).dateFormat(QLocale::ShortFormat); }

QString shortDateText(const QDate& d) {
    static const QString fmt = shortDateFormat();
    // The usual form, year/month/day without leading zeros, is built digit by
    // digit: a list shows one for every date cell.
    static const bool yearMonthDay = fmt == QLatin1String("yyyy/M/d");
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (!yearMonthDay || y < 1000 || y > 9999) return d.toString(fmt);
    char16_t text[10];
    int n = 0;
    const auto put = [&](int v) {
        char16_t digits[4];
        int k = 0;
        do {
            digits[k++] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (k > 0) text[n++] = digits[--k];
    };
    put(y);
    text[n++] = u'/';
    put(m);
    text[n++] = u'/';
    put(day);
    return QString(reinterpret_cast<const QChar*>(text), n);
}

std::optional<QString> storedDateText(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return storedDateText(stored.toString());
}

std::optional<QString> storedDateText(const QString& s) {
    const auto parts = storedDateParts(s);
    if (!parts) return std::nullopt;
    const auto& [date, time] = *parts;
    if (time == QTime(0, 0)) return shortDateText(date);
    return shortDateText(date) + QLatin1Char(' ') + time.toString(QStringLiteral("H:mm:ss"));
}

bool isNumericField(FieldType type) {
    return type == FieldType::Double || type == FieldType::Integer || type == FieldType::Long;
}

bool isFloatingValue(FieldType type, const QVariant& v) {
    return type == FieldType::Double || (type == FieldType::Other && v.typeId() == QMetaType::Double);
}

void markNumericColumns(QTreeWidget* list, const std::vector<FieldType>& shownTypes) {
    QTreeWidgetItem* header = list ? list->headerItem() : nullptr;
    if (!header) return;
    for (int c = 0; c < list->columnCount() && c < int(shownTypes.size()); ++c)
        header->setData(c, kNumericColumnRole, isNumericField(shownTypes[size_t(c)]));
}

bool LvwFill(Recordset& rs, QTreeWidget* lvw) {
    if (!lvw) return false;
    guarded([&] {
        lvw->clear();
        lvw->setColumnCount(0);
    });
    bool hasRows = false;
    guarded([&] { hasRows = rs.recordCount() > 0; });
    if (!hasRows) return false;

    int rowCount = 0;
    guarded([&] {
        rs.moveLast();
        rs.moveFirst();
        rowCount = rs.recordCount();
    });

    std::vector<Column> columns;
    guarded([&] {
        QStringList captions;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            if (i < int(bHideCol.size()) && bHideCol[size_t(i)]) continue;
            const FieldInfo& f = rs.field(i);
            columns.push_back({i, f.name == QStringLiteral("性别"), isPasswordField(f.name), f.type});
            captions << f.name;
        }
        lvw->setColumnCount(int(captions.size()));
        lvw->setHeaderLabels(captions);
        std::vector<FieldType> types;
        for (const Column& c : columns) types.push_back(c.type);
        markNumericColumns(lvw, types);
    });

    ListProgress progress(rowCount);
    const bool sorting = lvw->isSortingEnabled();
    lvw->setSortingEnabled(false);
    lvw->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> pending;
    const auto flush = [&] {
        if (!pending.isEmpty()) lvw->addTopLevelItems(pending);
        pending.clear();
    };

    bool asked = false;
    for (int r = 1;; ++r) {
        bool atEnd = true;
        guarded([&] { atEnd = rs.eof(); });
        if (atEnd) break;
        if (!columns.empty()) {
            QStringList texts;
            texts.reserve(qsizetype(columns.size()));
            for (size_t k = 0; k < columns.size(); ++k) {
                QString t;
                guarded([&] {
                    const QVariant v = rs.value(columns[k].field);
                    if (k > 0) t = cellText(v, columns[k]);
                    else t = columns[k].password && !v.isNull() ? kMasked : plainText(v);
                });
                texts << t;
            }
            pending << new QTreeWidgetItem(texts);
        }
        bool moved = false;
        guarded([&] {
            rs.moveNext();
            moved = true;
        });
        progress.rowDone(r);
        if (!moved) break;
        guarded([&] { atEnd = rs.eof(); });
        if (atEnd) break;
        // Limits, only while rows remain after row r.
        if (!asked && r > kAskAfterRows) {
            asked = true;
            flush();
            lvw->setUpdatesEnabled(true);
            int answer = Answer::Yes;
            guarded([&] {
                answer = prompter().msgBox(QStringLiteral("记录太多，继续加载吗？"), Buttons::YesNo, Icon::Question, {}, 1);
            });
            lvw->setUpdatesEnabled(false);
            if (answer == Answer::No) break;
        }
        if (r > kStopAfterRows) {
            flush();
            lvw->setUpdatesEnabled(true);
            guarded([&] {
                prompter().msgBox(QStringLiteral("记录太多，剩余记录没有加载！"), Buttons::OK, Icon::Information);
            });
            break;
        }
    }
    flush();
    lvw->setUpdatesEnabled(true);
    lvw->setSortingEnabled(sorting);
    progress.hide();
    return true;
}

void KFCboFill(QComboBox* cbo) {
    guarded([&] {
        if (g_rsKF) fillCodeNames(cbo, *g_rsKF);
    });
}

void BanHaoCboFill(QComboBox* cbo, Recordset& rs) {
    guarded([&] { fillCodeNames(cbo, rs); });
}

void CboFill(QComboBox* cbo, const QString& source, Recordset* rs, const QString& fieldName,
             const QVariantList& params) {
    std::unique_ptr<Recordset> opened;
    if (!source.isEmpty()) {
        try {
            const auto db = database();
            const QString sql = db->hasTable(source)
                                    ? QStringLiteral("SELECT * FROM %1").arg(Database::quoteId(source))
                                    : source;
            opened = Recordset::open(db, sql, Recordset::Type::Snapshot, params);
        } catch (const std::exception& e) {
            ShowErr(e, false);
            return;
        }
        rs = opened.get();
    }
    if (!cbo || !rs) return;
    guarded([&] {
        if (rs->recordCount() == 0) return;
        const int field = fieldName.isEmpty() ? 0 : rs->fieldIndex(fieldName);
        if (field < 0) return;
        QStringList items;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const QVariant v = rs->value(field);
            if (!v.isNull()) items << plainText(v);
        }
        cbo->addItems(items);
    });
}

void makeEntryCombo(QComboBox* cbo) {
    if (!cbo) return;
    cbo->setEditable(true);
    cbo->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer Qt matches the text to the items case-sensitively
    // when editing finishes, so only an equal item becomes current.
    cbo->setCompleter(nullptr);
}

void CboSplit(QComboBox* cbo, bool bName) {
    if (!cbo || cbo->currentIndex() < 0) return;
    const QString item = cbo->itemText(cbo->currentIndex());
    // Qt keeps the index of the item chosen last while the text is typed or
    // set anew; a text that is no longer that item selects nothing.
    if (cbo->isEditable() && cbo->currentText() != item) return;
    const qsizetype dash = item.indexOf(kCodeNameDash);
    const QString code = dash < 0 ? item : item.left(dash);
    if (!bName) {
        cbo->setEditText(code);
        return;
    }
    // The name: what follows the code and the dash; an item without a dash has none.
    const QString rest = item.mid(code.size() + 1);
    if (!rest.isEmpty()) cbo->setEditText(rest);
}

void CboAutoFind(QComboBox* cbo) {
    static bool busy = false;  // setting the box's text may raise events that come back here
    if (!cbo || busy || !cbo->lineEdit()) return;
    busy = true;
    guarded([&] {
        QLineEdit* edit = cbo->lineEdit();
        const int n = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const QString prefix = edit->text().left(n);
        if (prefix.isEmpty()) return;  // nothing typed, nothing to complete
        const int found = cbo->findText(prefix, Qt::MatchStartsWith);
        cbo->setCurrentIndex(found);
        if (found < 0) cbo->setEditText(prefix);
        else cbo->setEditText(cbo->itemText(found));
        const QString text = edit->text();
        edit->setSelection(n, int(text.size()) - n);
    });
    busy = false;
}

void ShowDtaCaption(DataControl& dta, const QString& prefix) {
    guarded([&] {
        Recordset* rs = dta.recordset();
        if (!rs || rs->recordCount() == 0) {
            dta.setCaption(prefix);
            return;
        }
        dta.setCaption(QString::number(rs->absolutePosition() + 1) + QLatin1Char('/') + prefix
                       + QString::number(rs->recordCount()));
    });
}

void ShowQuery(const QString& sql, const QString& title, const QVariantList& params) {
    std::unique_ptr<Recordset> rs;
    try {
        rs = Recordset::open(database(), sql, Recordset::Type::Snapshot, params);
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return;
    }
    bHideCol.assign(size_t(rs->fieldCount()) + 1, false);
    if (!hookShowQuery) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        hookShowQuery(std::move(rs), title);
    } catch (const std::exception& e) {
        QGuiApplication::restoreOverrideCursor();
        ShowErr(e, false);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}

QString missingDocText(const QString& sDanHao) {
    return QStringLiteral("没有找到单据 '") + sDanHao + QStringLiteral("' ！");
}

namespace {

// Whether the header cursor stands on the document numbered `number` (compared
// as the engine compares keys, letter case aside).
bool standsOn(DataControl& dta, const QString& number) {
    const Recordset* rs = dta.recordset();
    return rs && !rs->eof() && !rs->bof() &&
           rs->text(QStringLiteral("单号")).compare(number, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool FindDanHao(const DocWindowRef& win, const QString& sDanHao, bool warnMissing) {
    QString number = sDanHao;
    if (number.isEmpty()) {
        number = prompter().inputBox(QStringLiteral("输入要查找的单号:"));
        if (number.isEmpty()) return false;
    }
    bool found = false;
    try {
        Recordset* rs = win.dta.recordset();
        // A window with no documents open finds nothing; the list window tells the
        // operator itself, so the quiet locate says nothing of the empty cursor.
        if (!warnMissing && (!rs || (rs->eof() && rs->bof()))) return false;
        if (!rs) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
        win.bEdit = true;
        const Recordset::Bookmark before = rs->bookmark();
        // Compared as the engine compares keys: the exact number, letter case aside.
        found = rs->findFirstText(QStringLiteral("单号"), number, Recordset::TextMatch::Equal);
        // Back to the document shown before, or, when another copy voided
        // it meanwhile, to the nearest one that exists.
        const bool moved = !found && win.dta.gotoBookmark(before);
        if (!found && warnMissing)
            prompter().msgBox(missingDocText(number), Buttons::OK, Icon::Exclamation);
        if (found)
            win.dta.setCaption(QStringLiteral("已找到'") + number + QLatin1Char('\''));
        win.bEdit = false;
        if (moved)
            win.dta.showCurrent();  // the window shows it with its place among those left
        else if (win.doSplash)
            win.doSplash();
        // Found, then voided by another copy before the window read it: the
        // window went on to the nearest document; the operator is told that
        // the one asked for is not there.
        if (found && !standsOn(win.dta, number)) {
            found = false;
            if (warnMissing) prompter().msgBox(missingDocText(number), Buttons::OK, Icon::Exclamation);
        }
    } catch (const std::exception& e) {
        win.bEdit = false;
        ShowErr(e, false);
    }
    return found;
}

QString goodsCategoryName(const QString& goodsCode) {
    return database()
        ->scalar(QStringLiteral(R"(SELECT "名称" FROM "Prod_Type" WHERE "Dept_No" = ? AND "编号" = ?)"),
                 {goodsCode.left(1), goodsCode.mid(1, 1)})
        .toString();
}

}  // namespace jxc
