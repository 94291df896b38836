#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A scene or template that cannot be built: the message names the file, the object and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
