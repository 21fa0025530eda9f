#pragma once

// The USB-to-serial bridges found on ESP32 boards: the port finder marks them
// as likely iGates, the browser page offers them in the port chooser.
// Standard library only.

#include <array>
#include <cstdint>
#include <optional>

namespace igate {

struct UsbBridge
{
    std::uint16_t vendorId;
    std::optional<std::uint16_t> productId; // nullopt: every product of the vendor
    const char *name;
};

inline constexpr std::array<UsbBridge, 6> kUsbBridges = {{
    {0x10C4, 0xEA60, "Silicon Labs CP210x"},
    {0x1A86, 0x7523, "WCH CH340/CH341"},
    {0x1A86, 0x55D4, "WCH CH9102"},
    {0x0403, 0x6001, "FTDI FT232R"},
    {0x0403, 0x6015, "FTDI FT231X"},
    {0x303A, std::nullopt, "Espressif USB serial"},
}};

// The bridge the USB ids name, or nullptr.
inline const UsbBridge *FindUsbBridge(std::optional<std::uint16_t> vendorId,
                                      std::optional<std::uint16_t> productId)
{
    if (!vendorId)
        return nullptr;
    for (const UsbBridge &bridge : kUsbBridges) {
        if (bridge.vendorId == *vendorId && (!bridge.productId || bridge.productId == productId))
            return &bridge;
    }
    return nullptr;
}

} // namespace igate
