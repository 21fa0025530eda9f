#pragma once

// Shared by the end-to-end tests: the main window with its messages recorded
// instead of shown in boxes, and igate-sim as built beside the tests.

#include "protocol/ConfigRecord.h"
#include "tools/SimHarness.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace igate::e2e {

// igate-sim as built beside the tests.
class TestSim : public SimProcess
{
public:
    explicit TestSim(const QStringList &arguments)
        : SimProcess(QStringLiteral(IGATE_SIM), arguments)
    {
    }
};

// The main window, shown, with every message it would put in a box recorded.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->setDetailedMessagePresenter([this](const QString &message, const QString &detail) {
            messages << message;
            details << detail;
        });
        form->show();
        ASSERT_TRUE(WaitIdly([&] { return form->isActiveWindow(); }, kQuickMs));
    }
    void TearDown() override { form.reset(); }

    // Presses "Read Config" with the port name in the Serial box and waits
    // until the read has ended; false when it has not ended within timeoutMs.
    bool readFrom(const std::string &port, int timeoutMs = kReadMs)
    {
        form->edtcom->setText(QString::fromStdString(port));
        form->btRead->click();
        return WaitIdly([&] { return !form->isReading(); }, timeoutMs);
    }
    // Presses "Write Config" and waits until the write, with its read-back,
    // has ended; false when it has not ended within timeoutMs.
    bool writeTo(const std::string &port, int timeoutMs = kReadMs)
    {
        form->edtcom->setText(QString::fromStdString(port));
        form->btWriteConfig->click();
        return WaitIdly([&] { return !form->exchanges().isBusy(); }, timeoutMs);
    }
    void setFields(const ConfigTexts &texts)
    {
        for (std::size_t field = 0; field < texts.size(); ++field)
            form->setConfigText(field, texts[field]);
    }
    ConfigTexts fields() const { return form->configTexts(); }

    // The state at the end of every read, whichever way it ended.
    void expectReadEnded() const
    {
        EXPECT_FALSE(form->isReading());
        EXPECT_TRUE(form->Label13->isHidden()) << "the reading indicator is still shown";
        EXPECT_TRUE(form->btRead->isEnabled());
        EXPECT_TRUE(form->btWriteConfig->isEnabled());
    }

    std::unique_ptr<TForm1> form;
    QStringList messages;
    QStringList details; // the lines under each message, for failure reports
};

} // namespace igate::e2e
