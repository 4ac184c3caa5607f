#pragma once
// The production-test window, as far as the start-up thread's 500 ms timer
// opens it. Stands in until the service subsystem is built.

#include <QWidget>

#include <atomic>

class fertigungstest : public QWidget {
    Q_OBJECT
public:
    explicit fertigungstest(QWidget *parent = nullptr);
    // Starts the test sequence (GUI thread).
    void fertigungstest_init();
};
// Created on first use, in the GUI thread.
extern fertigungstest *FertigungsTestWindow;

// The production test's CAN step waits for this: 1 when the CANopen object
// 0x7400 was read while a production test runs, else 0 (written by the
// CANopen thread).
extern std::atomic<bool> can_ok;
