#include "ofSerial.h"

// Fields left unset here (bHaveEnumeratedDevices, fd, oldoptions) are zero
// because the application is value-initialised.
ofSerial::ofSerial() : bInited(false) {}

ofSerial::~ofSerial() { close(); }

void ofSerial::listDevices() {}

std::vector<ofSerialDeviceInfo> ofSerial::getDeviceList() { return devices; }

bool ofSerial::setup(std::string, int) { return false; }

int ofSerial::available() { return 0; }

int ofSerial::readByte() { return OF_SERIAL_NO_DATA; }

void ofSerial::close() {}

void ofSerial::buildDeviceList() {}
