#pragma once
// The main window: the 800x480 frame of the operator interface. Its
// constructor builds what must exist before any other thread runs (fonts,
// screen factory, timing window with the watchdog, start-up thread); two
// one-shot timers complete the start in the GUI thread: after 150 ms the
// worker threads, after 5 s the navigation bar in place of the logo.

#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QTimer>

class AnzeigeNaviLeiste;

namespace Ui {
// The form: a plain central widget and the logo label on it.
struct MainWindow {
    QWidget *centralWidget = nullptr;
    QLabel *labelBild = nullptr;
    void setupUi(QMainWindow *window);
};
} // namespace Ui

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

public slots:
    // 150 ms after construction: input-word preset, four worker threads.
    void load();
    // 5 s after construction: navigation bar, language-file error box.
    void TimerUpdate();

private:
    Ui::MainWindow *ui;
    AnzeigeNaviLeiste *NavForm = nullptr;
    QTimer *timer = nullptr;
    QTimer *LoadTimer = nullptr;
};

// Text of the language-file error box for ErrorDataFlash (empty for values
// without a text of their own; 0 shows no box).
QString DataFlashFehlerText(int ErrorDataFlash);
