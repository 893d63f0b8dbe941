// A failure of the tests' own stand-ins (the board's terminal, its timing),
// kept apart from a failure of the code under test, so that a run can say
// which of the two went wrong.
#pragma once

#include <stdexcept>

class TestRigFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
