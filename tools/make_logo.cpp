// Draws the start-up logo: a plain word mark on white, 742x434 pixels (the
// size of the logo label). Run once when the mark changes; the picture is
// kept in data/images/logo.png.
//
//   make-logo OUTPUT.png
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-logo OUTPUT.png\n");
        return 2;
    }
    QImage img(742, 434, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(40, 75, 100);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(96, 150, 120, 120), 18, 18);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(126, 180, 60, 60));
    p.setBrush(QColor(80, 150, 200));
    p.drawEllipse(QRectF(141, 195, 30, 30));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(72);
    f.setBold(true);
    p.setFont(f);
    p.setPen(blue);
    p.drawText(QRectF(240, 140, 460, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZRP 2"));
    f.setPixelSize(26);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(112, 111, 111));
    p.drawText(QRectF(244, 228, 460, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Temperature control"));
    p.end();
    return img.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
