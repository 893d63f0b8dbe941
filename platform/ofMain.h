// The platform's umbrella header: everything an application sees.
#pragma once

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofLog.h"
#include "ofSerial.h"
#include "ofUtils.h"
