// The window hands its exchanges the link a wrapper makes of its serial line,
// so that --trace records what the window's buttons do.

#include "serial/TracingLink.h"
#include "tests/support/Pty.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

class WindowTraceTest : public QObject
{
    Q_OBJECT

private slots:
    void exchangesUseTheWrappedLink();
    void closingTheWindowClosesThroughTheWrappedLink();
};

void WindowTraceTest::exchangesUseTheWrappedLink()
{
    std::vector<std::string> trace;
    const TForm1::LinkWrapper wrap = [&](igate::SerialLink &line) {
        return std::make_unique<igate::TracingLink>(
            line, [&](const std::string &text) { trace.push_back(text); }, [] { return 7LL; },
            false);
    };
    TForm1 form(nullptr, wrap);
    QStringList messages;
    form.setMessagePresenter([&](const QString &message) { messages << message; });
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-such-port"));
    form.edtcom->setText(missing);

    form.btWriteConfigClick();

    QCOMPARE(messages, QStringList{QStringLiteral("Serial Port Error!")});
    QCOMPARE(trace.size(), std::size_t{1});
    QVERIFY2(QString::fromStdString(trace.front())
                 .startsWith(QStringLiteral("       7 ms open %1: failed").arg(missing)),
             trace.front().c_str());
}

// A read still under way when the window closes: its port's close is traced.
void WindowTraceTest::closingTheWindowClosesThroughTheWrappedLink()
{
    igate::test::Pty pty;
    QVERIFY2(pty.isValid(), pty.error().c_str());
    std::vector<std::string> trace;
    auto form = std::make_unique<TForm1>(nullptr, [&](igate::SerialLink &line) {
        return std::make_unique<igate::TracingLink>(
            line, [&](const std::string &text) { trace.push_back(text); }, [] { return 7LL; },
            false);
    });
    form->edtcom->setText(QString::fromStdString(pty.slavePath()));
    form->btReadClick();
    QVERIFY(form->isReading());

    form.reset();

    QVERIFY(!trace.empty());
    QCOMPARE(QString::fromStdString(trace.back()).trimmed(), QStringLiteral("7 ms close"));
}

QTEST_MAIN(WindowTraceTest)
#include "test_window_trace.moc"
