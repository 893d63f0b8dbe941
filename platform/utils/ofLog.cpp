/*
 * Filters log messages by a level shared by the whole program and prints those that pass. A log
 * object gathers its text while it lives, and its destructor does the check and the writing.
 */
#include "ofLog.h"

#include <iostream>

namespace {

ofLogLevel currentLevel = OF_LOG_NOTICE;

// Errors and worse go where a user looks for trouble; the rest is ordinary output.
std::ostream& consoleStreamFor(ofLogLevel level) {
    return level > OF_LOG_WARNING ? std::cerr : std::cout;
}

void writeToConsole(ofLogLevel level, const std::string& module, const std::string& message) {
    std::ostream& out = consoleStreamFor(level);
    out << "[" << ofGetLogLevelName(level) << "] ";
    if (!module.empty()) {
        out << module << ": ";
    }
    // The flush puts the line out at once, even if the program dies right after.
    out << message << std::endl;
}

}  // namespace

void ofSetLogLevel(ofLogLevel level) { currentLevel = level; }

ofLogLevel ofGetLogLevel() { return currentLevel; }

std::string ofGetLogLevelName(ofLogLevel level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "verbose";
        case OF_LOG_NOTICE: return "notice ";
        case OF_LOG_WARNING: return "warning";
        case OF_LOG_ERROR: return " error ";
        case OF_LOG_FATAL_ERROR: return " fatal ";
        case OF_LOG_SILENT: return "silent ";
    }
    return "unknown";
}

ofLog::ofLog() : ofLog(OF_LOG_NOTICE) {}

ofLog::ofLog(ofLogLevel logLevel) : level(logLevel) {}

ofLog::ofLog(ofLogLevel logLevel, const std::string& text) : level(logLevel) { message << text; }

// An unnamed log object dies at the end of its statement, after the last insertion, so its message
// comes out whole.
ofLog::~ofLog() {
    if (level >= currentLevel) {
        writeToConsole(level, module, message.str());
    }
}
