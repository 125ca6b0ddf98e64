#pragma once
// The texts a widget draws when it paints, as it draws them (a text cut
// short by the widget ends in "…"): the widget is rendered onto a device
// whose paint engine keeps every text item and draws nothing.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QWidget>
#include <climits>

namespace jxc::test {

class TextRecorder : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(const QWidget* like) : like_(like) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList texts() const { return engine_.texts; }

protected:
    // The widget's own size and resolution, so that fonts measure as on screen.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return like_->width();
        case PdmHeight: return like_->height();
        case PdmDpiX: return like_->logicalDpiX();
        case PdmDpiY: return like_->logicalDpiY();
        case PdmPhysicalDpiX: return like_->physicalDpiX();
        case PdmPhysicalDpiY: return like_->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmWidthMM: return like_->widthMM();
        case PdmHeightMM: return like_->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        default: return 0;
        }
    }

private:
    const QWidget* like_;
    mutable TextRecorder engine_;
};

// Every text item the widget's paint events draw.
inline QStringList drawnTexts(QWidget* w) {
    TextDevice device(w);
    w->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
}

}  // namespace jxc::test
