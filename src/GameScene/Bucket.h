#pragma once
// The bucket row at the bottom of the field. A stand-in until the bucket
// rules arrive: its picture only.

#include <memory>

#include "engine/core/Node.h"

class Bucket : public engine::Node {
public:
    static std::shared_ptr<Bucket> create();
};
