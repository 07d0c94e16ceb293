#include "courses/CourseFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace hoyo {
namespace {

using nlohmann::json;

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float number(const json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw Bad(std::string("\"") + key + "\" must be a number");
    return j[key].get<float>();
}

float required(const json& j, const char* key) {
    if (!j.contains(key)) throw Bad(std::string("\"") + key + "\" is missing");
    return number(j, key, 0.0f);
}

template <int N>
glm::vec<N, float> vec(const json& j, const char* key) {
    if (!j.contains(key)) throw Bad(std::string("\"") + key + "\" is missing");
    const json& a = j[key];
    if (!a.is_array() || a.size() != N) throw Bad(std::string("\"") + key + "\" must be an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        if (!a[static_cast<std::size_t>(i)].is_number()) throw Bad(std::string("\"") + key + "\" must hold numbers");
        v[i] = a[static_cast<std::size_t>(i)].get<float>();
    }
    return v;
}

void rectangle(const json& j, glm::vec2& min, glm::vec2& max) {
    glm::vec2 a = vec<2>(j, "from"), b = vec<2>(j, "to");
    min = glm::min(a, b);
    max = glm::max(a, b);
    if (max.x - min.x <= 0.0f || max.y - min.y <= 0.0f) throw Bad("an area has no extent");
}

CoursePiece piece(const json& j) {
    CoursePiece p;
    std::string kind = j.value("type", "");
    if (kind == "flat") {
        p.kind = CoursePiece::Kind::Flat;
    } else if (kind == "ramp") {
        p.kind = CoursePiece::Kind::Ramp;
    } else if (kind == "bump") {
        p.kind = CoursePiece::Kind::Bump;
    } else if (kind == "slope") {
        p.kind = CoursePiece::Kind::Slope;
    } else if (kind == "curve") {
        p.kind = CoursePiece::Kind::Curve;
    } else {
        throw Bad("unknown piece type \"" + kind + "\"");
    }
    p.y = number(j, "y", 0.0f);
    std::string axis = j.value("axis", "z");
    if (axis != "x" && axis != "z") throw Bad("\"axis\" must be \"x\" or \"z\"");
    p.axis = axis[0];
    p.reverse = j.value("reverse", false);
    if (p.kind == CoursePiece::Kind::Curve) {
        p.centre = vec<2>(j, "centre");
        p.r0 = required(j, "r0");
        p.r1 = required(j, "r1");
        p.a0 = number(j, "a0", 0.0f);
        p.a1 = number(j, "a1", 90.0f);
        if (p.r1 <= p.r0 || p.r0 < 0.0f) throw Bad("a curve needs 0 <= r0 < r1");
        if (p.a1 <= p.a0) throw Bad("a curve needs a0 < a1");
        return p;
    }
    rectangle(j, p.min, p.max);
    if (p.kind == CoursePiece::Kind::Ramp) p.y1 = required(j, "y1");
    if (p.kind == CoursePiece::Kind::Bump) p.height = required(j, "height");
    if (p.kind == CoursePiece::Kind::Slope) p.gradient = vec<2>(j, "gradient");
    return p;
}

CourseObstacle obstacle(const json& j) {
    CourseObstacle o;
    std::string shape = j.value("shape", "box");
    if (shape == "box")
        o.shape = CourseObstacle::Shape::Box;
    else if (shape == "cylinder")
        o.shape = CourseObstacle::Shape::Cylinder;
    else
        throw Bad("unknown obstacle shape \"" + shape + "\"");
    o.position = vec<3>(j, "at");
    o.size = vec<3>(j, "size");
    o.yaw = number(j, "yaw", 0.0f);
    o.colour = j.value("colour", "wood");
    return o;
}

}  // namespace

std::optional<CourseData> CourseFile::parse(const std::string& text, const std::string& name, std::string& error) {
    try {
        json j = json::parse(text);
        if (!j.is_object()) throw Bad("the file must hold one JSON object");
        CourseData c;
        c.level = static_cast<int>(required(j, "level"));
        c.name = j.value("name", "");
        c.scenery = static_cast<int>(number(j, "scenery", 1));
        c.spawn = vec<3>(j, "spawn");
        c.hole = vec<3>(j, "hole");
        c.wallHeight = number(j, "wallHeight", c.wallHeight);
        c.wallThickness = number(j, "wallThickness", c.wallThickness);
        if (!j.contains("pieces") || !j["pieces"].is_array() || j["pieces"].empty())
            throw Bad("\"pieces\" must list at least one piece");
        for (std::size_t i = 0; i < j["pieces"].size(); ++i) {
            try {
                c.pieces.push_back(piece(j["pieces"][i]));
            } catch (const Bad& bad) {
                throw Bad("piece " + std::to_string(i + 1) + ": " + bad.what());
            }
        }
        for (const json& o : j.value("obstacles", json::array())) c.obstacles.push_back(obstacle(o));
        for (const json& w : j.value("water", json::array())) {
            CourseWater water;
            rectangle(w, water.min, water.max);
            water.y = number(w, "y", water.y);
            c.water.push_back(water);
        }
        for (const json& e : j.value("openEdges", json::array())) {
            glm::vec2 a, b;
            rectangle(e, a, b);
            c.openEdges.emplace_back(a, b);
        }
        return c;
    } catch (const std::exception& ex) {
        error = "course " + name + ": " + ex.what();
        return std::nullopt;
    }
}

std::optional<CourseData> CourseFile::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "course " + file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), error);
}

}  // namespace hoyo
