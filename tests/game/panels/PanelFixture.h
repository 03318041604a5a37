#pragma once
// The panels on the layer stack with the resource pack rebuilt under the test's own root, so a
// test can swap in content tables of its own or leave out the hero pictures; the shop box opened
// and settled, its rows and buttons. Skips without a built pack.
#include "../StackFixture.h"

#include "panels/MFBuyBox.h"
#include "shell/MFButton.h"
#include "shell/XYCLayer.h"
#include "shell/XYListView.h"

#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SpriteFrameCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

class PanelFixture : public StackFixture {
  protected:
    void SetUp() override {
        m_pack = builtPack();
        if (m_pack.empty()) GTEST_SKIP() << "the resource pack is not built";
        StackFixture::SetUp();
        // A returning player: the panels' first-opening tips were seen.
        MFUtils::setOpenChuanyuan(true);
        MFUtils::setZhaomu(true);
    }
    void TearDown() override {
        for (const std::string& name : m_counted)
            engine::NotificationCenter::instance().removeObserver(this, name);
        if (m_pack.empty()) return;
        StackFixture::TearDown();
    }

    // The pack with these conf files replaced (name -> JSON; an empty text drops the file), and
    // without the hero pictures when `heroPictures` is false. Call before anything reads a table.
    void usePack(const std::map<std::string, std::string>& tables, bool heroPictures = true) const {
        namespace fs = std::filesystem;
        const fs::path pack(m_pack);
        const fs::path root = fs::path(store.directory()) / "res";
        fs::create_directories(root / "conf");
        fs::create_directories(root / "w640");
        for (const fs::directory_entry& entry : fs::directory_iterator(pack / "w640"))
            if (heroPictures || (entry.path().filename() != "hero" && entry.path().filename() != "atlas"))
                fs::create_symlink(entry.path(), root / "w640" / entry.path().filename());
        if (!heroPictures) {
            fs::create_directory(root / "w640" / "hero");
            // the atlases stay, but the index no longer names the heroes' pictures in them
            fs::create_directory(root / "w640" / "atlas");
            for (const fs::directory_entry& entry : fs::directory_iterator(pack / "w640" / "atlas"))
                if (entry.path().filename() != "index.plist")
                    fs::create_symlink(entry.path(), root / "w640" / "atlas" / entry.path().filename());
            std::ifstream in(pack / "w640" / engine::SpriteFrameCache::kAtlasIndex);
            std::ofstream out(root / "w640" / engine::SpriteFrameCache::kAtlasIndex);
            for (std::string line; std::getline(in, line);)
                if (line.find("<key>hero/") == std::string::npos)
                    out << line << "\n";
                else
                    std::getline(in, line); // and its atlas
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(pack / "conf"))
            if (!tables.count(entry.path().filename().string()))
                fs::create_symlink(entry.path(), root / "conf" / entry.path().filename());
        for (const auto& [name, json] : tables)
            if (!json.empty()) std::ofstream(root / "conf" / name) << json;
        engine::FileUtils::instance().setResourceRoot(root.string());
    }

    // Counts posts of `name` from now on.
    int& count(const std::string& name) {
        int& hits = m_posts[name];
        m_counted.push_back(name);
        engine::NotificationCenter::instance().addObserver(this, name, [&hits] { ++hits; });
        return hits;
    }

    // A shop box of `kind` in the box layer, grown and with its rows in place.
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
    // The first button with `tag` under `root`.
    template <class T = MFButton> static T* button(const engine::Node* root, int tag) {
        for (T* b : all<T>(root))
            if (b->getTag() == tag) return b;
        return nullptr;
    }
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    template <class T> static int countIn(const engine::Node* layer) { return int(all<T>(layer).size()); }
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

  private:
    std::string m_pack;
    std::map<std::string, int> m_posts;
    std::vector<std::string> m_counted;
};
