#include "serial/core/PortName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using igate::PortNaming;
using igate::SystemPortName;

struct NameCase
{
    std::string typed;
    std::optional<std::string> unix;
    std::optional<std::string> windows;
};

const std::optional<std::string> kNoDevice = std::nullopt;

TEST(SystemPortName, MapsTypedNamesToDevices)
{
    const NameCase cases[] = {
        // Serial port n by its COM number, any letter case, above 9 included.
        {"COM1", "/dev/ttyS0", "COM1"},
        {"com3", "/dev/ttyS2", "COM3"},
        {"Com10", "/dev/ttyS9", "COM10"},
        {"COM256", "/dev/ttyS255", "COM256"},
        {"COM007", "/dev/ttyS6", "COM7"},
        // On Windows also by its Unix name, numbered from 0; on Unix a path
        // is the device itself, whatever its letter case.
        {"/dev/ttyS0", "/dev/ttyS0", "COM1"},
        {"/DEV/TTYS4", "/DEV/TTYS4", "COM5"},
        {"/dev/ttys12", "/dev/ttys12", "COM13"},
        // There is no port 0, and numbers too large for a port name nothing.
        {"COM0", kNoDevice, kNoDevice},
        {"COM2147483648", kNoDevice, kNoDevice},
        {"COM99999999999999999999999", kNoDevice, kNoDevice},
        {"/dev/ttyS2147483647", "/dev/ttyS2147483647", kNoDevice},
        // Serial devices whose names start like /dev/ttyS pass through on
        // Unix (Raspberry Pi HATs, Samsung and STM32 boards); on Windows
        // "/dev/ttyS" with anything but a number cannot be opened.
        {"/dev/ttySC0", "/dev/ttySC0", kNoDevice},
        {"/dev/ttySAC0", "/dev/ttySAC0", kNoDevice},
        {"/dev/ttySTM0", "/dev/ttySTM0", kNoDevice},
        {"/dev/ttyS", "/dev/ttyS", kNoDevice},
        {"/dev/ttySx", "/dev/ttySx", kNoDevice},
        {"/dev/ttyS1a", "/dev/ttyS1a", kNoDevice},
        {"/dev/ttyS 1", "/dev/ttyS 1", kNoDevice},
        {"/dev/ttyS-1", "/dev/ttyS-1", kNoDevice},
        // "COM" without a plain number after it is an ordinary name.
        {"COM", "COM", "COM"},
        {"COMX", "COMX", "COMX"},
        {"COM1 ", "COM1 ", "COM1 "},
        {" COM1", " COM1", " COM1"},
        {"COM+1", "COM+1", "COM+1"},
        {"COM-1", "COM-1", "COM-1"},
        {"COM1:", "COM1:", "COM1:"},
        {"COM1x", "COM1x", "COM1x"},
        {"/tmp/COM1", "/tmp/COM1", "/tmp/COM1"},
        {"xCOM1", "xCOM1", "xCOM1"},
        // Every other name goes to the system unchanged.
        {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyACM1", "/dev/ttyACM1", "/dev/ttyACM1"},
        {"/dev/pts/3", "/dev/pts/3", "/dev/pts/3"},
        {"/dev/tty", "/dev/tty", "/dev/tty"},
        {"\\\\.\\COM3", "\\\\.\\COM3", "\\\\.\\COM3"},
        {"", "", ""},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        EXPECT_EQ(SystemPortName(c.typed, PortNaming::Unix), c.unix);
        EXPECT_EQ(SystemPortName(c.typed, PortNaming::Windows), c.windows);
    }
}

TEST(SystemPortName, DefaultsToTheHostNaming)
{
    EXPECT_EQ(SystemPortName("COM2"), SystemPortName("COM2", igate::kHostPortNaming));
}

} // namespace
