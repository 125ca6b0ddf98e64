#pragma once
// The navigation view: the main menu's commands as clickable links in five
// groups. Pointing at a link writes its hint into the first status panel; a
// click runs the main window's command of the same name, so rights checks and
// messages are those of the menu.
#include <QPointer>
#include <QWidget>

class QLabel;

namespace jxc {

class fMain;

class fDaohang : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGroups = 5;
    static constexpr int kLinks = 33;

    explicit fDaohang(fMain* main, QWidget* parent = nullptr);

    QLabel* lblClick(int group) const { return groups_[group]; }
    QLabel* lblFont(int link) const { return links_[link]; }
    QWidget* pic(int group) const { return pics_[group]; }
    QLabel* Img(int group) const { return group > 0 ? images_[group] : nullptr; }

    // The main window's command a link runs; its status hint ("" for none).
    static QString linkCommand(int link);
    static QString linkHint(int link);
    static int linkGroup(int link);

    int hoveredLink() const { return hoveredLink_; }
    int hoveredGroup() const { return hoveredGroup_; }

    // What the mouse does (the events of the labels and pictures call these).
    void pointAtGroup(int group);
    void clickGroup(int group);
    void pointAtLink(int link);
    void pointAtPicture();
    void clickLink(int link);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLinkLook(QLabel* link, const QColor& colour, bool underline);

    QPointer<fMain> main_;
    QList<QLabel*> groups_;
    QList<QWidget*> pics_;
    QList<QLabel*> images_;  // Img(1)..Img(4); index 0 unused
    QList<QLabel*> icons_;   // ImgZiLiao(0)..(6)
    QList<QLabel*> links_;
    int hoveredLink_ = 0;
    int hoveredGroup_ = 0;
};

}  // namespace jxc
