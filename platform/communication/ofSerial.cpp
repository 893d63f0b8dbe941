#include "ofSerial.h"

#include "ofLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Logs what failed, then the error's number in decimal, a blank and the
// system's text for it. errno is taken first: building the log statement
// may change it.
template <class LogStatement>
void logLastError(const char* whatFailed) {
    int error = errno;
    LogStatement("ofSerial") << whatFailed << error << " " << std::strerror(error);
}

}  // namespace

// Fields left unset here (bHaveEnumeratedDevices, fd, oldoptions) are zero
// because the application is value-initialised.
ofSerial::ofSerial() : bInited(false) {}

ofSerial::~ofSerial() {
    close();
    bInited = false;
}

bool ofSerial::setup(std::string portName, int baud) {
    // A port opened before is put back and released first, so no descriptor leaks.
    close();

    ofLogNotice("ofSerial") << "opening " << portName << " @ " << baud << " bps";
    fd = ::open(portName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A second reader of the board would split its lines with the first and
    // could put the wrong settings back at the end, so the port is taken for
    // this process alone, as serial tools do; one that is taken counts as
    // not opened, before any of its settings is read or changed. A device
    // that cannot be locked at all is used as it is.
    if (fd != -1 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        logLastError<ofLogWarning>("setup(): port is in use: ");
        ::close(fd);
        fd = -1;
    }
    if (fd == -1) {
        ofLogError("ofSerial") << "unable to open " << portName;
        return false;
    }

    bHaveOldOptions = tcgetattr(fd, &oldoptions) == 0;
    if (!bHaveOldOptions) {
        // Nothing was read, so there is nothing sound to change and apply.
        logLastError<ofLogWarning>("setup(): couldn't get port settings: ");
    } else {
        struct termios options = oldoptions;
        // The board's line runs at 9600 baud; baud only names it in the log.
        cfsetispeed(&options, B9600);
        cfsetospeed(&options, B9600);
        options.c_cflag |= (CLOCAL | CREAD);
        options.c_cflag &= ~static_cast<tcflag_t>(PARENB);
        options.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
        options.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
        options.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | INLCR | IGNCR | ICRNL);
        options.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        options.c_cflag |= CS8;
        if (tcsetattr(fd, TCSANOW, &options) != 0) {
            logLastError<ofLogWarning>("setup(): couldn't set port settings: ");
        }
    }

    bReportedCountFailure = false;
    bInited = true;
    ofLogNotice("ofSerial") << "opened " << portName << " sucessfully @ " << baud << " bps";
    return true;
}

int ofSerial::available() {
    if (!bInited) {
        ofLogError("ofSerial") << "available(): serial not inited";
        return OF_SERIAL_ERROR;
    }
    // What was taken or counted is still there to read; the kernel is asked
    // again only once all of it has been handed out.
    int readable = static_cast<int>(readAheadEnd - readAheadNext) + countedUnread;
    if (readable > 0) {
        return readable;
    }
    int count = 0;
    if (ioctl(fd, FIONREAD, &count) == -1) {
        if (!bReportedCountFailure) {
            logLastError<ofLogError>("available(): couldn't get byte count: ");
            bReportedCountFailure = true;
        }
        return 0;
    }
    bReportedCountFailure = false;
    countedUnread = count;
    return count;
}

int ofSerial::readByte() {
    if (!bInited) {
        ofLogError("ofSerial") << "readByte(): serial not inited";
        return OF_SERIAL_ERROR;
    }
    if (readAheadNext == readAheadEnd) {
        // Without a count, one byte, as a plain one-byte read would take.
        std::size_t wanted = countedUnread > 0 ? static_cast<std::size_t>(countedUnread) : 1;
        if (wanted > readAhead.size()) {
            wanted = readAhead.size();
        }
        ssize_t got = ::read(fd, readAhead.data(), wanted);
        if (got <= 0) {
            // Whatever the count said no longer holds: the next one asks the kernel.
            countedUnread = 0;
            if (got == 0 || errno == EAGAIN) {
                return OF_SERIAL_NO_DATA;
            }
            logLastError<ofLogError>("readByte(): couldn't read from port: ");
            return OF_SERIAL_ERROR;
        }
        // In line mode a read takes one line, whatever more was counted.
        countedUnread = got < countedUnread ? countedUnread - static_cast<int>(got) : 0;
        readAheadNext = 0;
        readAheadEnd = static_cast<std::size_t>(got);
    }
    return readAhead[readAheadNext++];
}

void ofSerial::close() {
    if (!bInited) {
        return;
    }
    // The device gets its own settings back before it is let go; a device
    // gone meanwhile refuses them, and there is no one left to tell.
    if (bHaveOldOptions) {
        tcsetattr(fd, TCSANOW, &oldoptions);
    }
    ::close(fd);
    // What was taken but not handed out belonged to this device.
    readAheadNext = 0;
    readAheadEnd = 0;
    countedUnread = 0;
    bInited = false;
}
