#pragma once
// The master-data form: one record at a time in boxes bound to the data
// control `dta`, and a column of command buttons that add, cancel, edit,
// delete, filter, locate, reload, list, print and preview.
//
// A concrete window builds its own boxes (addTextBox, addComboBox, ...), fills
// `form` with its values (table and texts, the boxes ControlsEnabled switches,
// the check chain, the confirm-once boxes, the delete question, the locate
// fields, ...), places the buttons and calls Form_Load() at the end of its
// constructor. What the data cannot say it adds by overriding the hooks
// (canEdit, beforeSave, closeHook, ...) or a whole click handler.
//
// States (SetCmdState): 0 browse, 1 adding, 2 editing. The window keeps its
// state in mode(); the public bEdit follows ControlsEnabled and is cleared by
// the deactivation warning, but the close guard reads the state itself.
#include "common/ChildActivation.h"
#include "common/ClosingGuard.h"
#include "masterdata/DataNavigator.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <exception>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class fFind;

// One step of the check run by 确定 (CheckEnabled). A step "holds" the save
// when it returns true; the chain stops there.
struct CheckStep {
    enum Kind { Empty, Once, Custom };
    Kind kind = Empty;
    QWidget* control = nullptr;             // Empty, Once: the box
    std::function<QString()> defaultText;   // Empty, Once: the proposal (none when unset)
    std::function<bool()> custom;           // Custom: true holds the save

    static CheckStep empty(QWidget* w, std::function<QString()> def = {}) { return {Empty, w, std::move(def), {}}; }
    static CheckStep once(QWidget* w, std::function<QString()> def = {}) { return {Once, w, std::move(def), {}}; }
    static CheckStep check(std::function<bool()> holds) { return {Custom, nullptr, {}, std::move(holds)}; }
};

// The values a master-data window gives the template.
struct MasterFormConfig {
    // Table and texts.
    QString table;              // opened by 全部, given to the filter dialog and the list window
    QString caption;            // window caption
    QString title;              // text of the three title labels; empty: no title
    QSize sizeTwips;            // size set at load, before the screen scales it
    QString listTitle;          // title of the list window
    QString printTitle;         // title of printouts
    bool printing = true;       // false: 打印 and 预览 stay disabled and do nothing
    bool initForm = true;       // scale to the screen at load (InitForm)
    QString listHint = QStringLiteral("选中项目双击或 点击右键可选择更多操作！");

    // Boxes.
    QList<QWidget*> inputs;          // switched by ControlsEnabled, in this order
    QList<QWidget*> lockedInEdit;    // disabled again when 修改 starts (the code box)
    QList<QWidget*> browseOnly;      // enabled only in the browse state (tab strips, lists)

    // Saving.
    QList<CheckStep> checks;         // CheckEnabled, in order
    QList<QWidget*> tagControls;     // confirm-once marks cleared in the browse state
    bool checkOnEditSave = false;    // 确定 after 修改 runs CheckEnabled

    // Deleting: "是否真的删除 '" + the box's text + "'" + deleteSuffix.
    QWidget* deleteQuote = nullptr;
    QString deleteSuffix;

    // Locating (FindBanHao): the prompt, the fields compared for equality (in
    // turn) and the field searched for containment.
    QString findPrompt;
    QStringList findEqual;
    QString findContains;

    // Browse state.
    bool focusNewOnBrowse = true;
    QList<QPushButton*> rowButtons;  // extra buttons on exactly when the browse state has rows

    bool deactivateWarning = true;   // warn when another window is activated while adding/editing
};

class MasterForm : public QWidget, public ClosingGuard {
    Q_OBJECT
public:
    enum Mode { Browse = 0, Adding = 1, Editing = 2 };

    // A modeless window owned by `owner` (the main window).
    explicit MasterForm(QWidget* owner = nullptr);
    ~MasterForm() override;

    // ---- Public members other windows use
    // Makes the record identified by sFind current; asks for it when sFind is
    // empty. False (record unchanged) when nothing matches, the answer is
    // empty, or a record is being added or edited.
    virtual bool FindBanHao(const QString& sFind = {});
    bool bEdit = false;

    // ---- Template operations
    virtual void SetCmdState(int iMode);
    void ControlsEnabled(bool bEnabled);
    void ClearTag();
    bool CheckEnabled();
    void DoCancelUpdate();
    virtual void SetDtaCaption();

    // ---- Events
    // Counts the window, sets its size, scales it and loads its records (loadRecords).
    void Form_Load();
    // Runs whenever the window becomes the operator's window again, however
    // the operator got there (inside the main window too).
    virtual void Form_Activate() {}
    void Form_Deactivate();
    // False cancels the close.
    bool Form_QueryUnload();
    void Form_Unload();
    virtual void dta_Reposition();

    virtual void cmdNew_Click();
    virtual void cmdCancel_Click();
    virtual void cmdEdit_Click();
    virtual void cmdDelete_Click();
    virtual void cmdFind_Click();
    void cmdFindBanHao_Click();
    virtual void cmdAll_Click();
    virtual void cmdList_Click();
    virtual void cmdPrint_Click();
    virtual void cmdPreview_Click();

    // ---- State, for the window's own code and for tests
    int mode() const { return mode_; }
    const QString& findCaption() const { return sFindCaption; }
    Recordset* recordset() const { return dta->recordset(); }
    const MasterFormConfig& config() const { return form; }
    // The statement and values behind the records now held (the table or the filter).
    const QString& currentSql() const { return curSql_; }
    const QVariantList& currentParams() const { return curParams_; }

    // ---- Controls
    DataNavigator* dta;
    QPushButton* cmdNew;
    QPushButton* cmdCancel;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdFind;
    QPushButton* cmdFindBanHao;
    QPushButton* cmdAll;
    QPushButton* cmdList;
    QPushButton* cmdPrint;
    QPushButton* cmdPreview;
    QLabel* lblTitle[3];
    QLabel* lblBack;

    static const QString kNewCaption;      // "新增 &N"
    static const QString kEditCaption;     // "修改 &E"
    static const QString kConfirmCaption;  // "确定 &O"
    static const QString kLeaveWarning;    // the warning of Form_Deactivate and Form_QueryUnload

protected:
    // ---- Hooks (defaults: the template as it is)
    virtual bool canStartNew() { return true; }
    virtual void afterNewStarted() {}
    virtual bool canEdit() { return true; }
    virtual void afterEditStarted() {}
    // After CheckEnabled passed (adding, or editing with the check on); false stops the save.
    virtual bool beforeSave(bool adding) { return true; }
    // After a successful save (the saved record is current), before the browse state.
    virtual void afterSave(bool adding) {}
    virtual void addSaveFailed(const std::exception& e);
    virtual void editFailed(const std::exception& e);
    virtual bool canDelete() { return true; }
    virtual QString deleteQuestion();
    virtual void afterDelete() {}
    virtual void deleteFailed(const std::exception& e);
    virtual void afterCancel() {}
    // Sets up the filter dialog before it is shown (its table box by default).
    virtual void prepareFilter(fFind& f);
    // Run when the window closes outside the adding and editing states.
    virtual void closeHook() {}
    // The widget that gets the focus in the browse state (nullptr: none).
    virtual QWidget* browseFocus();
    // The last step of Form_Load: 全部 by default.
    virtual void loadRecords() { cmdAll_Click(); }

    // ---- Building the window (geometry in twips)
    QLineEdit* addTextBox(const char* name, const QString& field, int left, int top, int width, int height);
    QComboBox* addComboBox(const char* name, const QString& field, int left, int top, int width, int height,
                           const QStringList& items = {});
    // A label standing left of `box`, its text ending just before the box.
    QLabel* addFieldLabel(QWidget* box, const QString& text, int widthTwips = 900);
    QLabel* addLabel(const char* name, const QString& text, int left, int top, int width, int height);
    QPushButton* addButton(const char* name, const QString& caption, const QString& tooltip = {});
    // Binds a widget to a field: QLineEdit, QComboBox, QCheckBox, QDateTimeEdit,
    // QLabel (shown only). A bound box left out of `inputs` stays enabled.
    void bind(QWidget* control, const QString& field);
    void setTitle(const QRect& t0, const QRect& t1, const QRect& t2);  // twips
    void setBack(int left, int top, int width, int height);              // twips
    void placeDta(int left, int top, int width, int height);             // twips, with the label "状 态"
    void placeButton(QPushButton* b, int left, int top, int width, int height);
    // Buttons in one column at `left`, each width x height, at the given tops.
    void placeButtonColumn(const QList<QPushButton*>& buttons, int left, int width, int height,
                           const QList<int>& tops);
    // Tooltips of the five buttons whose texts name the window's records.
    void setTooltips(const QString& tNew, const QString& tCancel, const QString& tEdit, const QString& tDelete,
                     const QString& tFind);

    // ---- Record display and writing
    void showRecord();          // bound boxes := the current record (empty without one)
    void clearBound();          // bound boxes := empty (a new record)
    void writeBound();          // the record's fields := the bound boxes
    // Moves to the recordset's current row and raises the reposition event.
    void repositionToCurrent();
    // The record count is not 0 (true when it cannot be read, false without records open).
    bool hasRows() const;
    // Opens the records of a statement into dta (table or filter source).
    void openRecords(const QString& sql, const QVariantList& params);
    // The owner of modal dialogs shown over this window (its owner, the main window).
    QWidget* dialogOwner();
    // Holds a filter's result (statement and values kept for the lists) and
    // shows its first record, or says that nothing was found.
    void showFilterResult(std::unique_ptr<Recordset> rs, const QString& sql, const QVariantList& params);

    bool queryClose() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    MasterFormConfig form;
    QString sFindCaption;

private:
    struct Binding {
        QWidget* control;
        QString field;
    };
    void buildTemplate();
    void setTabOrderTopDown();

    QList<Binding> bindings_;
    int mode_ = Browse;
    bool loaded_ = false;
    QString curSql_;
    QVariantList curParams_;
    ActivationWatch activation_;
};

// "12.5元" → "12.5", "" → "0": a box's leading number written back as plain decimal text.
QString leadingNumberText(const QString& text);

}  // namespace jxc
