#pragma once

#include "aprsis/LoginTestSession.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace igate::aprsis {
class QtLoginTest;
}

// The APRS-IS login test in the background: a small window of its own that
// is not modal, with a progress line and Cancel while the test runs, and the
// facts it learned at the end (the same as "igate-config aprs-test" prints).
// The main window stays usable all along.
class LoginTestDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoginTestDialog(QWidget *parent = nullptr);
    ~LoginTestDialog() override;

    // Starts a test of plan (ending one that is still running).
    void start(const igate::aprsis::TestPlan &plan);
    // Shows why the settings cannot be tried; no test runs.
    void showRefusal(const QString &reason);

    bool isRunning() const;
    // The verdict line above the facts, and the facts, as shown.
    QString headline() const;
    QString factsText() const;
    QPushButton *button() const { return button_; }

protected:
    void reject() override; // Escape and the window's close: cancel a running test first

private:
    void showProgress();
    void showResult();
    void showFacts(const igate::aprsis::TestResult &result);
    void buttonClicked();

    QLabel *headline_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPlainTextEdit *facts_ = nullptr;
    QPushButton *button_ = nullptr;
    QTimer *ticker_ = nullptr;
    std::unique_ptr<igate::aprsis::QtLoginTest> test_;
};
