#pragma once
// The production-test window, as far as the start-up thread's 500 ms timer
// opens it. Stands in until the service subsystem is built.

#include <QWidget>

class fertigungstest : public QWidget {
    Q_OBJECT
public:
    explicit fertigungstest(QWidget *parent = nullptr);
    // Starts the test sequence (GUI thread).
    void fertigungstest_init();
};
// Created on first use, in the GUI thread.
extern fertigungstest *FertigungsTestWindow;
