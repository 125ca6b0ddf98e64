#pragma once
// "资料视图": a tree of everything an operator may browse (master data, the
// stock of each warehouse, goods reports, the data tables, the saved queries,
// expired goods, the goods categories level by level) and the rows of the
// node clicked last. It only reads. Every click checks the right 资料查看.
#include "common/ChildActivation.h"
#include "platform/Recordset.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace jxc {

class fView : public QWidget {
    Q_OBJECT
public:
    explicit fView(QWidget* parent = nullptr);
    ~fView() override;

    // Which of list (1), tip (2) and picture (0) shows.
    void dohelp(int mode);
    // Lays the window out with the splitter at x twips (raised to 200).
    void SizeControls(double& x);
    // Its opening size: 2000 twips wide, or as wide as the tree that shows
    // its names whole and the splitter grip, and as high as its picture
    // (8235 twips): its restored size, in a frame fitted into the MDI area.
    void openAtOwnSize();
    // Shows rsView in the list.
    void doFill();
    void LoadNodes();
    void NodeClick(QTreeWidgetItem* node);
    void Lvw_DblClick();
    // The window became the active one: the shared list menus act on its list.
    void activated();

    // Node fields.
    QTreeWidgetItem* node(const QString& key) const { return keys_.value(key); }
    static QString keyOf(const QTreeWidgetItem* n);
    static QVariant tagOf(const QTreeWidgetItem* n);  // null: no tag
    static int iconOf(const QTreeWidgetItem* n);
    static bool isLoaded(const QTreeWidgetItem* n);
    Recordset* result() const { return rsView.get(); }
    QString treeTag;  // tvTreeView's Tag: "货品资料" while goods of a category are listed

    QTreeWidget* tvTreeView = nullptr;
    QTreeWidget* Lvw = nullptr;
    QLabel* lblTip = nullptr;
    QLabel* Img = nullptr;
    QLabel* imgSplitter = nullptr;
    QFrame* picSplitter = nullptr;
    bool bMoving = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int icon,
                             const QVariant& tag = {});
    bool open(const QString& sql, const QVariantList& params = {});
    bool openTable(const QString& table);
    void loadCategoryChildren(QTreeWidgetItem* n, const QString& keyPrefix, int keyLength, int icon,
                              const QString& tag);
    void moveSplitterBar(int mouseX);
    int ownWidth() const;
    // The picture's left edge: 2100 twips, or right of the splitter grip.
    int pictureLeft() const;

    std::unique_ptr<Recordset> rsView;
    QHash<QString, QTreeWidgetItem*> keys_;
    ActivationWatch activation_;
};

// The data view of the run: shown (on) as an MDI child, or closed (off).
void toggleDataView(bool on);
fView* dataView();

}  // namespace jxc
