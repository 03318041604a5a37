/*
 * Builds the sky anew for each switch between still and drifting, then lets every drifting cloud
 * keep itself going. A cloud's move to the left ends in a callback that puts it back on the right
 * and starts the next move, so the loop lives in the clouds' own actions and the layer holds no
 * timer or list.
 */
#include "shell/skyLayer.h"

#include "shell/MFUtils.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Sprite.h"

namespace {

// The drifting clouds: picture, start x of the first of the pair, y above dY, opacity, scale.
struct Cloud {
    const char* name;
    float x;
    float y;
    uint8_t opacity;
    float scale;
};
constexpr Cloud kClouds[] = {
    {"cloud_2", 568, 912, 160, 1},
    {"cloud_2", 80, 824, 220, 1},
    {"cloud_3", 108, 616, 255, 1.2f},
    {"cloud_3", 336, 776, 255, 1},
};

// Clouds drift at 17 units a second on their first pass and 20 on every later one.
constexpr float kFirstPassSpeed = 17;
constexpr float kLaterPassSpeed = 20;

} // namespace

skyLayer* skyLayer::create() {
    return engine::makeAutoreleased<skyLayer>();
}

bool skyLayer::init() {
    if (!Layer::init()) return false;
    runAc();
    return true;
}

void skyLayer::runAc() {
    build(true);
}

void skyLayer::pauseAc() {
    build(false);
}

void skyLayer::build(bool drifting) {
    // Starting from an empty layer keeps repeated calls from stacking one sky on another.
    removeAllChildrenWithCleanup(true);
    const engine::Size design = MFUtils::getDesignSize();
    // Half the height beyond 960: a design 1136 high gives 88, so a cloud listed at y 912 stands
    // at 1000.
    const float dY = (design.height - 960) * 0.5f;

    if (engine::Sprite* sky = MFUtils::create("login_bg", 2)) {
        sky->setAnchorPoint({0.5f, 0});
        sky->setPosition(320, 0);
        // A design wider than 640 would show a dark strip on the right: widen the sky to the edge.
        const float width = sky->getContentSize().width;
        // The picture is centred on x 320, so it must reach design.width - 320 to each side. For a
        // design 768 wide that is 896 in all, and a picture 640 wide is stretched by 1.4. The
        // width check also prevents a division by zero.
        if (width > 0 && 2 * (design.width - 320) > width) sky->setScaleX(2 * (design.width - 320) / width);
        addChild(sky);
    }
    if (engine::Sprite* still = MFUtils::create("cloud_1", 2)) {
        still->setAnchorPoint({1, 0.5f});
        still->setPosition(design.width, dY + 712);
        addChild(still, 3);
    }
    for (const Cloud& kind : kClouds)
        for (int k = 0; k < 2; ++k) {
            engine::Sprite* cloud = MFUtils::create(kind.name, 2);
            if (!cloud) continue;
            const float w = cloud->getContentSize().width;
            // The second of a pair starts half its width plus 640 further right: with w 200 and a
            // listed x of 80 the two start at 80 and 820.
            const float x = (w / 2 + 640) * k + kind.x;
            const float y = dY + kind.y;
            cloud->setPosition(x, y);
            cloud->setOpacity(kind.opacity);
            cloud->setScale(kind.scale);
            addChild(cloud);
            if (!drifting) continue;
            // The time is distance over speed, so clouds with different starts drift equally fast:
            // from x 80 with w 200 it is 280 / 17, about 16.5 s.
            cloud->runAction(engine::Sequence::create({
                engine::MoveTo::create((x + w) / kFirstPassSpeed, {-w, y}),
                engine::CallFuncN::create(&skyLayer::cloudRun),
            }));
        }
}

// Static, so it needs no layer: the action passes in the cloud that has finished, and the new
// sequence names this function again as its last step.
void skyLayer::cloudRun(engine::Node* cloud) {
    if (!cloud) return;
    const float w = cloud->getContentSize().width;
    const float y = cloud->getPosition().y;
    const float x = w / 2 + 1280;
    cloud->setPosition(x, y);
    cloud->runAction(engine::Sequence::create({
        engine::MoveTo::create(x / kLaterPassSpeed, {-w, y}),
        engine::CallFuncN::create(&skyLayer::cloudRun),
    }));
}
