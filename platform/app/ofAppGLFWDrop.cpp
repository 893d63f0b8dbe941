#include "ofAppGLFWDrop.h"

#include <cctype>

namespace {

bool isSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// The length of the item's "scheme:" prefix, or 0 when it has none: a letter,
// then letters, digits, "+", "-" or ".", then a colon.
std::string::size_type schemeLength(const std::string& item) {
    if (item.empty() || !std::isalpha(static_cast<unsigned char>(item[0]))) {
        return 0;
    }
    std::string::size_type i = 1;
    while (i < item.size() && isSchemeCharacter(item[i])) {
        ++i;
    }
    return i < item.size() && item[i] == ':' ? i + 1 : 0;
}

}  // namespace

std::string ofDroppedItemPath(const std::string& item) {
    std::string::size_type start = schemeLength(item);
    if (start == 0) {
        return item;
    }
    // An authority ("//host:port") comes before the path.
    if (item.compare(start, 2, "//") == 0) {
        start = item.find_first_of("/?#", start + 2);
        if (start == std::string::npos) {
            return "";
        }
    }
    const std::string::size_type end = item.find_first_of("?#", start);
    return item.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
