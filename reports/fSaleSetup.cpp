/*
 * Edits the texts and the row count of six statistics sheets through one shared set of editors.
 * sSetSection names the settings section the editors belong to at the moment. A tab change saves
 * them there, switches the name and loads the next section. Edits on a tab are therefore stored as
 * soon as it is left, and 取消 drops just those on the tab in view.
 */
#include "reports/fSaleSetup.h"

#include "common/CommandButton.h"
#include "data/SettingKeys.h"
#include "platform/Twips.h"
#include "reports/ReportWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabBar>

namespace jxc {

namespace {

// The position of a caption is the index tabChanged looks up in statisticsSections(), so both
// lists must keep the same order.
const QStringList kTabCaptions = {"销售统计单", "入库统计单", "调拔统计单", "损耗统计单", "请领统计单", "退货统计单"};

QString read(const QString& section, const char* key) {
    return settingText(section, QLatin1String(key), SettingReader::Dialog);
}

}  // namespace

fSaleSetup::fSaleSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fSaleSetup"));
    setWindowTitle(QStringLiteral("设置统计单内容"));
    setFixedSize(rectFromTwips(0, 0, 8400, 5600).size());

    Tab1 = placeTwips(new QTabBar, this, QStringLiteral("Tab1"), 120, 120, 8160, 360);
    for (const QString& c : kTabCaptions) Tab1->addTab(c);
    auto* frame = placeTwips(new QGroupBox, this, QStringLiteral("Frame1"), 120, 480, 8160, 4300);

    using reports::label;
    label(frame, QStringLiteral("单据行数："), 120, 300, 1300, 300);
    cboSaleGeShi = placeTwips(new QComboBox, frame, QStringLiteral("cboSaleGeShi"), 1440, 260, 900, 330);
    // Editable, so a row count other than the three offered can be typed.
    cboSaleGeShi->setEditable(true);
    cboSaleGeShi->addItems({"12", "15", "20"});
    label(frame, QStringLiteral("(若行数太多则在打印时将跳到下一页)"), 2460, 300, 4300, 300);

    const auto editor = [&](const char* name, const QString& caption, int top) {
        label(frame, caption, 120, top + 60, 1300, 300);
        auto* e = placeTwips(new QPlainTextEdit, frame, QLatin1String(name), 1440, top, 6600, 840);
        return e;
    };
    // The editors stand 880 twips apart and are 840 high, which leaves gaps of 40; the last ends
    // at 3340 + 840 = 4180, inside the frame's 4300.
    txtSaleTitle = editor("txtSaleTitle", QStringLiteral("统计单标题："), 700);
    txtSaleShuoMing1 = editor("txtSaleShuoMing1", QStringLiteral("统计单说明1："), 1580);
    txtSaleShuoMing2 = editor("txtSaleShuoMing2", QStringLiteral("统计单说明2："), 2460);
    txtSaleShuoMing3 = editor("txtSaleShuoMing3", QStringLiteral("统计单说明3："), 3340);

    cmdOk = placeTwips(commandButton(this, "cmdOk", QStringLiteral("确定 &O")), this, QString(), 5520, 4940, 1300, 420);
    cmdCancel = placeTwips(commandButton(this, "cmdCancel", QStringLiteral("取消 &C")), this, QString(), 6980, 4940, 1300, 420);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        SaveSet();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    sSetSection = QStringLiteral("PrintSaleTongJi");
    GetSet();
    // Connected last. The first addTab already emits currentChanged, and tabChanged would then use
    // editors that do not exist yet. For the same reason the first section is named and loaded by
    // hand above.
    connect(Tab1, &QTabBar::currentChanged, this, &fSaleSetup::tabChanged);
}

// The keys must match those in GetSet. Note that txtSaleShuoMing1 is kept under Title2, while the
// next two use ShuoMing2 and ShuoMing3.
void fSaleSetup::SaveSet() {
    saveSettingText(sSetSection, QStringLiteral("Title"), txtSaleTitle->toPlainText());
    saveSettingText(sSetSection, QStringLiteral("Title2"), txtSaleShuoMing1->toPlainText());
    saveSettingText(sSetSection, QStringLiteral("ShuoMing2"), txtSaleShuoMing2->toPlainText());
    saveSettingText(sSetSection, QStringLiteral("ShuoMing3"), txtSaleShuoMing3->toPlainText());
    saveSettingText(sSetSection, QStringLiteral("GeShi"), cboSaleGeShi->currentText());
}

void fSaleSetup::GetSet() {
    txtSaleTitle->setPlainText(read(sSetSection, "Title"));
    txtSaleShuoMing1->setPlainText(read(sSetSection, "Title2"));
    txtSaleShuoMing2->setPlainText(read(sSetSection, "ShuoMing2"));
    txtSaleShuoMing3->setPlainText(read(sSetSection, "ShuoMing3"));
    cboSaleGeShi->setEditText(read(sSetSection, "GeShi"));
}

// Choosing the tab that is already current emits no signal, so the editors keep their unsaved
// texts.
void fSaleSetup::selectTab(int index) { Tab1->setCurrentIndex(index); }

// The save must come first, while sSetSection still names the tab being left; otherwise its texts
// would overwrite the new tab's section. Going from tab 0 to tab 2 writes the editors to section 0
// and then fills them from section 2.
void fSaleSetup::tabChanged(int index) {
    SaveSet();
    sSetSection = statisticsSections().value(index);
    GetSet();
}

}  // namespace jxc
