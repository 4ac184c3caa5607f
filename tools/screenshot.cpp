// Writes a picture of a whole X display as PNG, for the screenshots of the
// end-to-end tests and the benchmarks under Xvfb.
//
//   zrp2-screenshot OUTPUT.png      (display from DISPLAY)
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zrp2-screenshot OUTPUT.png\n");
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "zrp2-screenshot: no screen\n");
        return 1;
    }
    const QPixmap bild = screen->grabWindow(0);
    return bild.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
