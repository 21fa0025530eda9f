#include "ui/LoginTestDialog.h"

#include "aprsis/LoginTestReport.h"
#include "aprsis/qt/QtLoginTest.h"
#include "i18n/Translate.h"
#include "util/Guarded.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using igate::Guarded;
using igate::Translate;
using igate::aprsis::QtLoginTest;

LoginTestDialog::LoginTestDialog(QWidget *parent)
    : QDialog(parent)
    , headline_(new QLabel(this))
    , progress_(new QProgressBar(this))
    , facts_(new QPlainTextEdit(this))
    , button_(new QPushButton(this))
    , ticker_(new QTimer(this))
{
    setObjectName(QStringLiteral("loginTestDialog"));
    setWindowTitle(tr("APRS-IS login test"));
    setModal(false);
    headline_->setObjectName(QStringLiteral("loginTestHeadline"));
    headline_->setWordWrap(true);
    headline_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = headline_->font();
    bold.setBold(true);
    headline_->setFont(bold);
    progress_->setObjectName(QStringLiteral("loginTestProgress"));
    progress_->setAccessibleName(tr("Test progress"));
    progress_->setTextVisible(false);
    facts_->setObjectName(QStringLiteral("loginTestFacts"));
    facts_->setReadOnly(true);
    facts_->setAccessibleName(tr("What the test learned"));
    facts_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    facts_->setMinimumSize(520, 200);
    button_->setObjectName(QStringLiteral("loginTestButton"));
    button_->setAutoDefault(true);
    button_->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headline_);
    layout->addWidget(progress_);
    layout->addWidget(facts_, 1);
    layout->addWidget(button_, 0, Qt::AlignRight);

    ticker_->setInterval(1000); // the counting seconds go on without events
    connect(ticker_, &QTimer::timeout, this, [this] { Guarded([this] { showProgress(); }); });
    connect(button_, &QPushButton::clicked, this, [this] { Guarded([this] { buttonClicked(); }); });
}

LoginTestDialog::~LoginTestDialog() = default;

bool LoginTestDialog::isRunning() const
{
    return test_ && test_->isRunning();
}

QString LoginTestDialog::headline() const
{
    return headline_->text();
}

QString LoginTestDialog::factsText() const
{
    return facts_->toPlainText();
}

void LoginTestDialog::start(const igate::aprsis::TestPlan &plan)
{
    test_.reset(); // a test under way ends here, its connection let go
    test_ = std::make_unique<QtLoginTest>(plan);
    connect(test_.get(), &QtLoginTest::changed, this,
            [this] { Guarded([this] { showProgress(); }); });
    connect(test_.get(), &QtLoginTest::ended, this, [this] { Guarded([this] { showResult(); }); });
    facts_->clear();
    progress_->setVisible(true);
    progress_->setRange(0, 0); // busy until packets are counted
    button_->setText(tr("Cancel"));
    ticker_->start();
    test_->start();
    showProgress();
}

void LoginTestDialog::showRefusal(const QString &reason)
{
    test_.reset();
    ticker_->stop();
    headline_->setText(tr("These settings cannot be tried."));
    progress_->setVisible(false);
    facts_->setPlainText(reason);
    button_->setText(tr("Close"));
}

void LoginTestDialog::showProgress()
{
    if (!isRunning())
        return;
    const igate::aprsis::TestResult &result = test_->result();
    const long long counted = test_->countingElapsedMs();
    headline_->setText(Translate(igate::aprsis::ProgressMessage(result, counted)));
    showFacts(result);
    if (result.stage == igate::aprsis::Stage::Counting) {
        progress_->setRange(0, result.seconds);
        progress_->setValue(static_cast<int>(std::min<long long>(counted / 1000, result.seconds)));
    }
}

void LoginTestDialog::showResult()
{
    if (!test_)
        return;
    ticker_->stop();
    const igate::aprsis::TestResult &result = test_->result();
    QString verdict;
    if (const auto problem = igate::aprsis::ResultProblem(result))
        verdict = Translate(*problem);
    else if (igate::aprsis::LoginVerified(result))
        verdict = tr("The server answered \"verified\".");
    else
        verdict = tr("The server answered \"unverified\".");
    headline_->setText(verdict);
    showFacts(result);
    progress_->setVisible(false);
    button_->setText(tr("Close"));
    button_->setFocus();
}

// What the test learned so far, rewritten only when it changed (the reader's
// place in the box stays).
void LoginTestDialog::showFacts(const igate::aprsis::TestResult &result)
{
    QStringList lines;
    for (const igate::Message &fact : igate::aprsis::ResultFacts(result))
        lines << Translate(fact);
    const QString text = lines.join(QLatin1Char('\n'));
    if (facts_->toPlainText() != text)
        facts_->setPlainText(text);
}

void LoginTestDialog::buttonClicked()
{
    if (isRunning())
        test_->cancel(); // the result follows with what was learned
    else
        close();
}

void LoginTestDialog::reject()
{
    if (isRunning()) {
        test_->cancel();
        return;
    }
    QDialog::reject();
}
