// The window hands its exchanges the link a wrapper makes of its serial line,
// so that --trace records what the window's buttons do.

#include "serial/TracingLink.h"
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

QTEST_MAIN(WindowTraceTest)
#include "test_window_trace.moc"
