// The ofxJSON addon's umbrella header, as an application includes it.
#pragma once

#include "ofxJSONElement.h"
