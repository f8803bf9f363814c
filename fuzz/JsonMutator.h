#pragma once

#include <cmath>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

// Changes one value of a JSON document the way a careless edit of a scene would: numbers to edge
// values or to other numbers of the file (so references point elsewhere), texts to other texts of
// the file (component types, template paths, enum names), a flipped flag, a value of another type,
// a dropped key or entry, a copied entry, a key borrowed from another object. Byte mutations
// mostly make text that is no JSON at all; these keep the loader and the game busy.
class JsonMutator {
public:
    explicit JsonMutator(uint32_t seed) : _random(seed) {}

    void Mutate(nlohmann::json& document) {
        _nodes.clear();
        _numbers.clear();
        _texts.clear();
        Collect(document, 0);
        if (_nodes.empty()) return;
        nlohmann::json& node = *_nodes[Pick(_nodes.size())];
        switch (Pick(8)) {
            case 0:
                node = OtherType();
                break;
            case 1:
                node = *_nodes[Pick(_nodes.size())];
                break;  // a copy of any value, even its own parent
            default:
                MutateByType(node);
                break;
        }
    }

private:
    static constexpr int MaxDepth = 64;

    void Collect(nlohmann::json& node, int depth) {
        _nodes.push_back(&node);
        if (node.is_number()) _numbers.push_back(node);
        if (node.is_string()) _texts.push_back(node.get<std::string>());
        if (depth >= MaxDepth) return;
        if (node.is_object())
            for (auto& [key, value] : node.items()) {
                _texts.push_back(key);
                Collect(value, depth + 1);
            }
        if (node.is_array())
            for (auto& value : node) Collect(value, depth + 1);
    }

    void MutateByType(nlohmann::json& node) {
        if (node.is_boolean())
            node = !node.get<bool>();
        else if (node.is_number())
            node = OtherNumber(node);
        else if (node.is_string())
            node = _texts[Pick(_texts.size())];
        else if (node.is_array())
            MutateArray(node);
        else if (node.is_object())
            MutateObject(node);
        else
            node = OtherType();
    }

    nlohmann::json OtherNumber(const nlohmann::json& number) {
        static const double Edges[] = {
            0,    1,    -1,    2,    3,    0.5,          -0.5,         1e-30,
            100,  1000, 1e6,   1e9,  -1e9, 2147483647.0, 2147483648.0, -2147483649.0,
            1e18, 1e30, -1e30, 1e308};
        switch (Pick(4)) {
            case 0:
                return _numbers[Pick(_numbers.size())];
            case 1:
                // Off by one, in double so that the largest integers do not overflow.
                return number.is_number_integer()
                           ? nlohmann::json(number.get<double>() + (Pick(2) ? 1.0 : -1.0))
                           : nlohmann::json(number.get<double>() * -1.0);
            default: {
                double edge = Edges[Pick(std::size(Edges))];
                if (std::abs(edge) < 9e18 && edge == std::trunc(edge)) return static_cast<int64_t>(edge);
                return edge;
            }
        }
    }

    void MutateArray(nlohmann::json& array) {
        if (array.empty()) {
            array.push_back(nlohmann::json(*_nodes[Pick(_nodes.size())]));
            return;
        }
        size_t index = Pick(array.size());
        switch (Pick(3)) {
            case 0:
                array.erase(index);
                break;
            case 1:
                array.push_back(nlohmann::json(array[index]));
                break;
            default:
                std::swap(array[index], array[Pick(array.size())]);
                break;
        }
    }

    void MutateObject(nlohmann::json& object) {
        if (!object.empty() && Pick(2)) {
            auto it = object.begin();
            std::advance(it, Pick(object.size()));
            object.erase(it);
            return;
        }
        // A key of some other object, with that object's value or any value of the file.
        for (int attempt = 0; attempt < 8; ++attempt) {
            nlohmann::json& donor = *_nodes[Pick(_nodes.size())];
            if (!donor.is_object() || donor.empty() || &donor == &object) continue;
            auto it = donor.begin();
            std::advance(it, Pick(donor.size()));
            object[it.key()] = Pick(2) ? it.value() : *_nodes[Pick(_nodes.size())];
            return;
        }
    }

    nlohmann::json OtherType() {
        switch (Pick(6)) {
            case 0:
                return nullptr;
            case 1:
                return 0;
            case 2:
                return "";
            case 3:
                return nlohmann::json::array();
            case 4:
                return nlohmann::json::object();
            default:
                return -1.5;
        }
    }

    size_t Pick(size_t count) {
        return count == 0 ? 0 : std::uniform_int_distribution<size_t>(0, count - 1)(_random);
    }

    std::minstd_rand _random;
    std::vector<nlohmann::json*> _nodes;
    std::vector<nlohmann::json> _numbers;
    std::vector<std::string> _texts;
};
