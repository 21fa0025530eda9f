#pragma once

// The words of a login test, for every front end: the facts it learned, the
// problem that ended it, the line that shows how far it got, and what the
// browser page says instead of running one. Messages in context "AprsIs".
// Standard library only.

#include "aprsis/LoginTestSession.h"
#include "util/Message.h"

#include <optional>
#include <string>
#include <vector>

namespace igate::aprsis {

// What the test learned, one message a line, in the order it learned it:
// the server and its addresses, each address tried and which answered, the
// connect time, the server's software, the login used, verified or
// unverified (with what that means and the passcode command), what the
// server said, the packets counted and their rate beside max_packets (once
// the test has ended). Never a passcode. While the test runs, the facts
// learned so far.
std::vector<Message> ResultFacts(const TestResult &result);

// Why the test did not end as it should, or nothing: the name did not
// resolve, no connection, no login response, the server closed, the user
// stopped it.
std::optional<Message> ResultProblem(const TestResult &result);

// One line saying what the test is doing now; countingMs is how long
// packets have been counted so far.
Message ProgressMessage(const TestResult &result, long long countingMs);

// The browser page's word on the test: a page cannot open a connection to
// an APRS-IS server, and the command that can, for a settings file named
// settingsFile.
Message BrowserCannotConnect(const std::string &settingsFile);

// The command line of the test for a settings file.
std::string LoginTestCommand(const std::string &settingsFile);

} // namespace igate::aprsis
