// The serial monitor on any bytes in both directions: the same lines however
// the reads are cut, no known secret value and no record's secret byte ever
// shown, lines of valid UTF-8 within their limits.
//
// Input: a flags byte, two length-prefixed secret values, then reads: a
// header byte (bit 7: sent, else received; bits 0-6: length) and its bytes.
// Flag bit 0 makes the secrets known only halfway through the reads; bit 1
// ends with a lost device instead of a plain finish.

#include "FuzzSupport.h"

#include "monitor/SerialMonitor.h"
#include "protocol/ConfigRecord.h"
#include "protocol/FieldRules.h"
#include "protocol/SecretMask.h"

#include <vector>

using namespace igate;
using namespace igate::monitor;

namespace {

struct Read
{
    Direction direction;
    std::string bytes;
};

struct Result
{
    std::vector<std::string> lines; // direction, kind, cut and text of each line
    std::vector<std::string> underWay;
    std::uint64_t dropped = 0;
};

bool Same(const Result &a, const Result &b)
{
    return a.lines == b.lines && a.underWay == b.underWay && a.dropped == b.dropped;
}

std::string Describe(const MonitorLine &line)
{
    return std::to_string(int(line.direction)) + "/" + std::to_string(int(line.kind)) + "/"
           + std::to_string(line.cutBytes) + "/" + line.text;
}

Result Look(const SerialMonitor &monitor, const std::vector<std::string> &secrets);

// What the monitor shows after the reads, and after it ends as well.
struct Results
{
    Result before;
    Result after;
    bool operator==(const Results &other) const
    {
        return Same(before, other.before) && Same(after, other.after);
    }
};

Results Run(const std::vector<Read> &reads, std::size_t secretsAt,
            const std::vector<std::string> &secrets, bool lost)
{
    SerialMonitor monitor;
    for (std::size_t i = 0; i <= reads.size(); ++i) {
        if (i == secretsAt)
            monitor.setSecrets(secrets);
        if (i == reads.size())
            break;
        if (reads[i].direction == Direction::Sent)
            monitor.sent(0, reads[i].bytes);
        else
            monitor.received(0, reads[i].bytes);
    }
    Results results;
    results.before = Look(monitor, secrets);
    if (lost)
        monitor.deviceLost(0);
    else
        monitor.finish();
    results.after = Look(monitor, secrets);
    FUZZ_CHECK(results.after.underWay.empty());
    return results;
}

Result Look(const SerialMonitor &monitor, const std::vector<std::string> &secrets)
{
    Result result;
    for (std::size_t i = 0; i < monitor.lineCount(); ++i)
        result.lines.push_back(Describe(monitor.line(i)));
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        if (const auto line = monitor.lineUnderWay(direction))
            result.underWay.push_back(Describe(*line));
    }
    result.dropped = monitor.droppedLines();

    FUZZ_CHECK(monitor.lineCount() <= SerialMonitor::kMaxLines);
    std::vector<MonitorLine> shown;
    for (std::size_t i = 0; i < monitor.lineCount(); ++i)
        shown.push_back(monitor.line(i));
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        if (const auto line = monitor.lineUnderWay(direction))
            shown.push_back(*line);
    }
    for (const MonitorLine &line : shown) {
        FUZZ_CHECK(line.text.size() <= LineBuilder::kMaxLineBytes);
        FUZZ_CHECK(fuzz::IsValidUtf8(line.text));
        FUZZ_CHECK(fuzz::AllShownAsTheyAre(line.text, true));
        // No secret value, as it would look on screen, is ever shown (a
        // value holding the mask's bullets would find itself in the mask).
        for (const std::string &secret : secrets) {
            if (secret.size() < ValueMask::kMinValueBytes)
                continue;
            const std::string form = ShownForm(secret);
            if (form.empty() || secret.find("\xE2\x80\xA2") != std::string::npos)
                continue;
            FUZZ_CHECK(!fuzz::ShowsWhole(line.text, form));
        }
    }
    FUZZ_CHECK(monitor.textBytes() <= (monitor.lineCount() + 2) * LineBuilder::kMaxLineBytes);
    return result;
}

// Each direction's bytes as the record masks leave them, computed over the
// whole stream of that direction.
std::vector<Read> Premasked(const std::vector<Read> &reads)
{
    std::vector<Read> out;
    SecretMask masks[2];
    for (const Read &read : reads)
        out.push_back(
            {read.direction, masks[read.direction == Direction::Sent ? 1 : 0].apply(read.bytes)});
    return out;
}

// After every marker, counted without zero bytes, the password and passcode
// bytes of the record are '*' (checked without the mask's own code).
void CheckRecordSecretsMasked(const std::vector<Read> &reads, const std::vector<Read> &masked)
{
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        std::string plain;
        std::string hidden;
        for (std::size_t r = 0; r < reads.size(); ++r) {
            if (reads[r].direction != direction)
                continue;
            for (std::size_t i = 0; i < reads[r].bytes.size(); ++i) {
                if (reads[r].bytes[i] == '\0')
                    continue;
                plain += reads[r].bytes[i];
                hidden += masked[r].bytes[i];
            }
        }
        for (const std::string_view marker : {kReplyStart, kWriteFrameStart}) {
            for (std::size_t at = plain.find(marker); at != std::string::npos;
                 at = plain.find(marker, at + 1)) {
                const std::size_t start = at + marker.size();
                for (const FieldRule &layout : kFieldRules) {
                    for (std::size_t k = 0; layout.secret && k < layout.width; ++k) {
                        if (start + layout.offset + k < hidden.size())
                            FUZZ_CHECK(hidden[start + layout.offset + k] == '*');
                    }
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    fuzz::LengthPrefixedReader reader(data + 1, size - 1);
    std::vector<std::string> secrets;
    for (int i = 0; i < 2; ++i) {
        std::uint8_t length = 0;
        std::string_view bytes;
        if (reader.next(length, bytes))
            secrets.emplace_back(bytes.substr(0, 50));
    }
    std::vector<Read> reads;
    std::string_view rest = reader.rest();
    while (!rest.empty()) {
        const auto header = static_cast<std::uint8_t>(rest.front());
        rest.remove_prefix(1);
        const std::size_t n = std::min<std::size_t>(header & 0x7F, rest.size());
        reads.push_back({header & 0x80 ? Direction::Sent : Direction::Received,
                         std::string(rest.substr(0, n))});
        rest.remove_prefix(n);
    }
    const std::size_t secretsAt = flags & 1 ? reads.size() / 2 : 0;
    const bool lost = flags & 2;

    // The same reads cut two other ways: byte by byte, and the reads of one
    // direction that follow each other joined (not across the point where
    // the secrets become known).
    std::vector<Read> bytewise;
    std::size_t bytewiseSecretsAt = 0;
    std::vector<Read> joined;
    std::size_t joinedSecretsAt = 0;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        if (i == secretsAt) {
            bytewiseSecretsAt = bytewise.size();
            joinedSecretsAt = joined.size();
        }
        for (const char c : reads[i].bytes)
            bytewise.push_back({reads[i].direction, std::string(1, c)});
        if (!joined.empty() && joined.back().direction == reads[i].direction && i != secretsAt)
            joined.back().bytes += reads[i].bytes;
        else
            joined.push_back(reads[i]);
    }
    if (secretsAt == reads.size()) {
        bytewiseSecretsAt = bytewise.size();
        joinedSecretsAt = joined.size();
    }

    const Results once = Run(reads, secretsAt, secrets, lost);
    FUZZ_CHECK(once == Run(bytewise, bytewiseSecretsAt, secrets, lost));
    FUZZ_CHECK(once == Run(joined, joinedSecretsAt, secrets, lost));
    // Nothing of a record's secret bytes reaches the lines: they come out the
    // same when those bytes are '*' from the start.
    const std::vector<Read> masked = Premasked(reads);
    CheckRecordSecretsMasked(reads, masked);
    FUZZ_CHECK(once == Run(masked, secretsAt, secrets, lost));
    return 0;
}
