// SPDX-License-Identifier: GPL-3.0-or-later

// Windows, through the Win32 communications API; platform_serial_qt.cpp is
// the same for POSIX systems.
#include <windows.h>

#include <initguid.h>

#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "platform_device.h"
#include "serial_line.h"

namespace device {

namespace {

QString systemText(DWORD error) { return qt_error_string(static_cast<int>(error)); }

QString registryText(HKEY key, const wchar_t* name) {
    wchar_t text[256];
    DWORD type = 0, size = sizeof text - sizeof(wchar_t);
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    text[size / sizeof(wchar_t)] = L'\0';
    return QString::fromWCharArray(text);
}

// What Device Manager calls each port ("USB Serial Device (COM3)"), by its name.
QList<SerialPort> describedPorts() {
    QList<SerialPort> ports;
    const HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return ports;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        const HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        const QString name = registryText(key, L"PortName");
        ::RegCloseKey(key);
        wchar_t description[256] = {};
        ::SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                            reinterpret_cast<BYTE*>(description),
                                            sizeof description - sizeof(wchar_t), nullptr);
        if (name.startsWith(QLatin1String("COM")))
            ports.append({name, QString::fromWCharArray(description)});
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return ports;
}

// The port is read by a thread of its own with blocking reads that return
// as soon as a byte is in (or after a tenth of a second with none), so that
// no byte waits on the recording's thread and a stop is seen soon. Qt
// Serial Port waits for the system's "character received" event instead,
// which Wine never signals for a pseudo-terminal.
class WindowsSerialLine final : public SerialLine {
public:
    ~WindowsSerialLine() override {
        // Each read returns within a tenth of a second.
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
        if (port_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(port_);
    }

    QString open(const QString& name, qint32 baudRate) override {
        const std::wstring location = portLocation(name).toStdWString();
        port_ = ::CreateFileW(location.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (port_ == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                return QStringLiteral("The port '%1' does not exist").arg(name);
            if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
                return deniedPortText(name);
            return QStringLiteral("Cannot open the port '%1': %2").arg(name, systemText(error));
        }
        DCB settings{};
        settings.DCBlength = sizeof settings;
        COMMTIMEOUTS timeouts{};
        // Return at once with what is there, else with the first byte to
        // come, else after 100 ms.
        timeouts.ReadIntervalTimeout = MAXDWORD;
        timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
        timeouts.ReadTotalTimeoutConstant = 100;
        bool set = ::GetCommState(port_, &settings);
        if (set) {
            settings.BaudRate = static_cast<DWORD>(baudRate);
            settings.ByteSize = 8;
            settings.Parity = NOPARITY;
            settings.StopBits = ONESTOPBIT;
            settings.fBinary = TRUE;
            settings.fParity = FALSE;
            settings.fOutxCtsFlow = FALSE;
            settings.fOutxDsrFlow = FALSE;
            settings.fDtrControl = DTR_CONTROL_ENABLE;
            settings.fDsrSensitivity = FALSE;
            settings.fOutX = FALSE;
            settings.fInX = FALSE;
            settings.fErrorChar = FALSE;
            settings.fNull = FALSE;
            settings.fRtsControl = RTS_CONTROL_ENABLE;
            settings.fAbortOnError = FALSE;
            set = ::SetCommState(port_, &settings) && ::SetCommTimeouts(port_, &timeouts);
        }
        if (!set)
            return QStringLiteral("Cannot set the port '%1' to %2 baud: %3")
                .arg(name)
                .arg(baudRate)
                .arg(systemText(::GetLastError()));
        return {};
    }

    void start() override {
        reader_ = std::thread([this] { read(); });
    }

    QByteArray takeArrived() override {
        const std::lock_guard lock(mutex_);
        told_ = false;
        return std::exchange(arrived_, {});
    }

    // Every read is handed over as it returns: nothing is held back.
    void collect() override {}

private:
    void read() {
        char buffer[65536];
        while (!stop_) {
            DWORD got = 0;
            if (!::ReadFile(port_, buffer, sizeof buffer, &got, nullptr)) {
                if (!stop_)
                    emit lost();
                return;
            }
            if (got == 0) {
                // A timeout, or a port whose device is gone: only the
                // latter has no state to report.
                DWORD errors = 0;
                if (!::ClearCommError(port_, &errors, nullptr)) {
                    if (!stop_)
                        emit lost();
                    return;
                }
                continue;
            }
            bool tell = false;
            {
                const std::lock_guard lock(mutex_);
                arrived_.append(buffer, got);
                tell = !std::exchange(told_, true);
            }
            if (tell)
                emit arrived();
        }
    }

    HANDLE port_ = INVALID_HANDLE_VALUE;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    QByteArray arrived_;
    bool told_ = false;
};

}  // namespace

std::unique_ptr<SerialLine> makeSerialLine() { return std::make_unique<WindowsSerialLine>(); }

// Every port the system maps, described where Device Manager knows it.
QList<SerialPort> portsFound() {
    QList<SerialPort> ports = describedPorts();
    HKEY map = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &map) !=
        ERROR_SUCCESS)
        return ports;
    wchar_t device[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (::RegEnumValueW(map, i, device, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const QString name = registryText(map, device);
        const bool known = std::any_of(ports.begin(), ports.end(),
                                       [&name](const SerialPort& port) { return port.name == name; });
        if (!name.isEmpty() && !known)
            ports.append({name, QString()});
    }
    ::RegCloseKey(map);
    return ports;
}

// The rates the communications API names (CBR_110 to CBR_256000).
QList<qint32> standardBaudRates() {
    return {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
}

}  // namespace device
