#pragma once
// The shop boxes on the layer stack with the resource pack: a box opened in its layer and
// settled, its rows and buttons, and content tables of a test's own beside the pack's pictures.
#include "../StackFixture.h"

#include "panels/MFBuyBox.h"
#include "shell/MFButton.h"
#include "shell/XYCLayer.h"
#include "shell/XYListView.h"

#include "engine/scene/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

class PanelFixture : public StackFixture {
  protected:
    void SetUp() override {
        const char* res = std::getenv("TARROWIND_RES");
        if (!res || !std::filesystem::is_directory(std::string(res) + "/w640"))
            GTEST_SKIP() << "the resource pack is not built";
        m_pack = res;
        StackFixture::SetUp();
    }
    void TearDown() override {
        if (m_pack.empty()) return;
        MFBuyBox::rewardReveal = {};
        StackFixture::TearDown();
    }

    // The pack's pictures and conf tables, with `tables` replaced (an empty text drops the file).
    // Must run before any table is first read.
    void useTables(const std::map<std::string, std::string>& tables) const {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(store.directory()) / "res";
        fs::create_directories(root / "conf");
        fs::create_directory_symlink(fs::path(m_pack) / "w640", root / "w640");
        for (const auto& entry : fs::directory_iterator(fs::path(m_pack) / "conf"))
            fs::copy_file(entry.path(), root / "conf" / entry.path().filename());
        for (const auto& [name, json] : tables) {
            fs::remove(root / "conf" / name);
            if (!json.empty()) std::ofstream(root / "conf" / name) << json;
        }
        engine::FileUtils::instance().setResourceRoot(root.string());
    }

    // A box of `kind` in the box layer, grown and with its rows in place.
    MFBuyBox* open(int kind) {
        MFBuyBox* box = MFBuyBox::create(kind);
        EXPECT_NE(box, nullptr) << "kind " << kind;
        if (box) NBSixthLayer::getInstance()->addChild(box);
        step(90);
        return box;
    }
    static std::size_t rowCount(const MFBuyBox* box) {
        return box->getList()->getContainer()->getChildrenCount();
    }
    // The row button of `tag` whose centre is at x on its row (72 the picture, 466 buy or claim).
    static MFButton* rowButton(const MFBuyBox* box, int tag, float x) {
        for (MFButton* b : all<MFButton>(box->getList()->getContainer()))
            if (b->getTag() == tag && b->getPosition().x == x) return b;
        return nullptr;
    }
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    int effectCount(const std::string& file) const {
        return int(std::count(audio->calls.begin(), audio->calls.end(), "playEffect " + file));
    }
    std::vector<std::string> toastTexts() const {
        std::vector<std::string> out;
        for (const MFToastBox* toast : toasts())
            for (const std::string& text : texts(toast))
                out.push_back(text);
        return out;
    }

    std::string m_pack;
};
