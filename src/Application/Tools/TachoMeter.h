#pragma once
// Gauges of the home screen: the dial gauge TachoMeter (one value with its
// name and range on a coloured dial picture, tappable) and the vertical bar
// gauge BarSlider (a marker on a bar picture between two symbols or texts).
// Members are public; the owner repaints after changing them. GUI thread.

#include <QAbstractSlider>
#include <QLabel>
#include <QPixmap>
#include <QString>

enum eTachoStatus {
    TACHO_GRUEN = 0,
    TACHO_GELB = 1,
    TACHO_ROT = 2,
    TACHO_NIX = 3,
    TACHO_OFF = 4,
};

// Dial picture of a status (198x91 px): green, yellow, red, or the neutral
// dial for TACHO_NIX, TACHO_OFF and any other value.
QString sFkt_TachoBild(int status);

// Dial gauge; the value shown is the label's own text. TACHO_OFF draws every
// text grey on the neutral dial. The caption StrName is set at 18 px, or
// smaller (down to 12 px) when it would not fit the dial's width. Emits
// clicked() on every mouse release.
class TachoMeter : public QLabel {
    Q_OBJECT
public:
    explicit TachoMeter(QWidget *parent);

    QString StrWertAlt; // kept for the owner
    eTachoStatus TachoStatus = TACHO_NIX;
    eTachoStatus StatusAlt = TACHO_NIX;
    QString StrMin, StrMax;
    QString StrName;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Vertical bar gauge: y = m * value + b maps the minimum to y 157 and the
// maximum to y 32. The slider's own value, clamped to its range, is shown.
class BarSlider : public QAbstractSlider {
    Q_OBJECT
public:
    BarSlider(int x, int y, int width, int height, int min, int max, QWidget *parent);
    // Recomputes m and b from the current range and repaints.
    void InitNew();

    float m = 0.0f;
    float b = 0.0f;
    QPixmap PicBar;
    QPixmap PicMax, PicMin;
    QString MinString, MaxString;
    bool ShowSchiebebalken = true;

    // Marker position of the current value (painting step 1).
    int i32Fkt_MarkerY() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void BerechneAbbildung();
};
