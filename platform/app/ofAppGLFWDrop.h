// What a dropped item names. GLFW hands over each item of a drop's URI list
// as text: a "file://" item already turned into its plain, decoded path, any
// other item as the URI it was, its percent escapes decoded.
#pragma once

#include <string>

// The path part of an item that still carries a scheme ("http://host/dir/a"
// gives "/dir/a", "file:/tmp/y" gives "/tmp/y"); any other item, the plain
// path GLFW made of a file URI, unchanged: its "%", "?" and "#" are part of
// the file's name, and nothing is decoded a second time.
std::string ofDroppedItemPath(const std::string& item);
