#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/content/ContentError.h"

namespace engine {

class GameObject;

// Where the loader is while it reads a file, so that every error can say so.
struct LoadContext {
    std::string file;
    std::string object;     // path of the object within the file
    std::string component;  // type name
    std::string field;
    // Finds an object by its path within the file ("Truck/BackWheel"); nullptr when absent.
    std::function<GameObject*(const std::string& path)> resolve;
    // Building a copy of a live object: a reference whose target has gone since reads as none.
    bool copying = false;

    // A field of a file read by hand (a level file), for errors "file: field 'x': ...".
    static LoadContext For(std::string file, std::string field) {
        LoadContext ctx;
        ctx.file = std::move(file);
        ctx.field = std::move(field);
        return ctx;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        std::string where = file;
        if (!object.empty()) where += ": object '" + object + "'";
        if (!component.empty()) where += ", component " + component;
        if (!field.empty()) where += (object.empty() && component.empty() ? ": field '" : ", field '") + field + "'";
        throw ContentError(where + ": " + what);
    }
};

}  // namespace engine
