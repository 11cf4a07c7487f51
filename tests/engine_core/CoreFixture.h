/*
 * Tests derive from this fixture, hang nodes on its scene and step the global Director with
 * frames(), so no real time passes. The Director is shared by the whole process, which is why it
 * is reset on both sides of each test.
 */
#pragma once
// A fresh director running one empty scene, and a clock advanced by hand.
#include <gtest/gtest.h>
#include "engine/Director.h"
#include "engine/Scene.h"

namespace eng::test {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::get().runWithScene(Scene::create());
        scene = Director::get().getRunningScene();
    }
    void TearDown() override { Director::reset(); }

    static void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Director::get().tick(dt);
    }
    template <class T = Node>
    T* add(std::unique_ptr<T> n, Node* parent = nullptr, int z = 0) {
        return (parent ? parent : scene)->addChild(std::move(n), z);
    }
    Node* addNode(Node* parent = nullptr, int z = 0) { return add(Node::create(), parent, z); }

    // Borrowed from the Director and not updated when a test switches scenes.
    Scene* scene = nullptr;
};

}  // namespace eng::test
