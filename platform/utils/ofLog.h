// The platform's log: one statement collects a message by stream insertion
// and hands it, with its level and module, to the console channel when the
// statement ends. Levels below the current one are dropped.
#pragma once

#include <sstream>
#include <string>

enum ofLogLevel {
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT,
};

void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();

// The level's name as the console channel prints it, padded to seven characters.
std::string ofGetLogLevelName(ofLogLevel level);

class ofLog {
public:
    ofLog();  // notice level, no module
    explicit ofLog(ofLogLevel level);
    ofLog(ofLogLevel level, const std::string& message);
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;
    ~ofLog();

    template <class T>
    ofLog& operator<<(const T& value) {
        message << value;
        return *this;
    }

protected:
    std::string module;

private:
    ofLogLevel level;
    std::ostringstream message;
};

class ofLogVerbose : public ofLog {
public:
    explicit ofLogVerbose(const std::string& moduleName = "") : ofLog(OF_LOG_VERBOSE) { module = moduleName; }
};

class ofLogNotice : public ofLog {
public:
    explicit ofLogNotice(const std::string& moduleName = "") : ofLog(OF_LOG_NOTICE) { module = moduleName; }
};

class ofLogWarning : public ofLog {
public:
    explicit ofLogWarning(const std::string& moduleName = "") : ofLog(OF_LOG_WARNING) { module = moduleName; }
};

class ofLogError : public ofLog {
public:
    explicit ofLogError(const std::string& moduleName = "") : ofLog(OF_LOG_ERROR) { module = moduleName; }
};

class ofLogFatalError : public ofLog {
public:
    explicit ofLogFatalError(const std::string& moduleName = "") : ofLog(OF_LOG_FATAL_ERROR) { module = moduleName; }
};
