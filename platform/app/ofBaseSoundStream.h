// The sound callback interfaces every application inherits. Nothing here
// opens a sound stream; the five-argument forms pass on to the three-argument
// ones, which pass on to audioReceived and audioRequested.
#pragma once

class ofBaseSoundInput {
public:
    virtual ~ofBaseSoundInput() = default;
    virtual void audioIn(float* input, int bufferSize, int nChannels, int deviceID,
                         unsigned long long tickCount);
    virtual void audioIn(float* input, int bufferSize, int nChannels);
    virtual void audioReceived(float* input, int bufferSize, int nChannels);
};

class ofBaseSoundOutput {
public:
    virtual ~ofBaseSoundOutput() = default;
    virtual void audioOut(float* output, int bufferSize, int nChannels, int deviceID,
                          unsigned long long tickCount);
    virtual void audioOut(float* output, int bufferSize, int nChannels);
    virtual void audioRequested(float* output, int bufferSize, int nChannels);
};
