/*
 * Checks the item card: its texts in English and Chinese, whether they fit, which items have no
 * card, and how it closes. The two language tests fork a child for each language, set the host's
 * language there and pass the verdict back as the exit status. The closing test uses a listener
 * under the card to see which touches get through.
 */
#include "panels/MFDaojuDetailBox.h"

#include "PanelFixture.h"

#include "data/MFDaojuConfList.h"
#include "shell/LayoutCheck.h"

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class ItemCard : public PanelFixture {
  protected:
    MFDaojuDetailBox* open(int item) {
        MFDaojuDetailBox* card = MFDaojuDetailBox::create(item);
        if (card) NBSeventhHalfLayer::getInstance()->addChild(card);
        // The steps run even when no card was made; the caller gets the null and has to check it.
        step(60);
        return card;
    }
    static MFButton* button(const MFDaojuDetailBox* card, int tag) {
        for (MFButton* b : all<MFButton>(card->getPanel()))
            if (b->getTag() == tag) return b;
        return nullptr;
    }
};

TEST_F(ItemCard, ShowsTheNameAndIntroOfTheRunsLanguage) {
    const struct {
        const char* hostLanguage;
        std::vector<std::string> shown;
    } cases[] = {
        {"en", {"Life Potion", "Restores half of the hero's life."}},
        {"zh-CN", {"生命药水", "恢复英雄一半的生命。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostLanguage);
        // The language and the item texts are chosen once per run, so each case is a child run.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The change stays in the child, so the next case starts from the parent's untouched
            // state.
            host->language = c.hostLanguage;
            MFDaojuDetailBox* card = MFDaojuDetailBox::create(6001);
            // The lists must match in full, name first and then intro, so an extra label fails
            // too. _exit ends the child without running the rest of the inherited test program.
            _exit(card && texts(card->getPanel()) == c.shown ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(ItemCard, EveryItemsNameAndIntroStayInsideTheCard) {
    for (const char* language : {"en", "zh-CN"}) {
        SCOPED_TRACE(language);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            host->language = language;
            // An empty item table would skip the loop and pass unnoticed, so it counts as a
            // failure from the start.
            bool fits = !MFDaojuConfList::getInstance()->all().empty();
            for (const auto& [id, item] : MFDaojuConfList::getInstance()->all()) {
                MFDaojuDetailBox* card = open(id);
                const std::vector<std::string> faults =
                    LayoutCheck::check(scene, {.screen = {640, 960}, .english = language[0] == 'e'});
                // Printed to stderr because the exit status can only tell the parent that
                // something failed, not which item.
                for (const std::string& fault : faults)
                    std::fprintf(stderr, "item %d: %s\n", id, fault.c_str());
                fits = fits && card && faults.empty();
                NBSeventhHalfLayer::getInstance()->removeAllChildrenWithCleanup(true);
            }
            _exit(fits ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(ItemCard, AnItemTheTableLacksHasNoCard) {
    EXPECT_EQ(MFDaojuDetailBox::create(6099), nullptr);
    // One below item 6000, which exists, so this tests the edge of the table.
    EXPECT_EQ(MFDaojuDetailBox::create(5999), nullptr);
    EXPECT_NE(MFDaojuDetailBox::create(6000), nullptr);
}

TEST_F(ItemCard, EitherButtonClosesTheCardAndNothingBelowIsTouched) {
    int below = 0;
    listen(-590, below); // above the store's buttons, below the card
    for (int tag : {MFDaojuDetailBox::kCloseTag, MFDaojuDetailBox::kConfirmTag}) {
        SCOPED_TRACE(tag);
        MFDaojuDetailBox* card = open(6003);
        ASSERT_NE(card, nullptr);
        tap({10, 10});
        EXPECT_EQ(below, 0);
        MFButton* b = button(card, tag);
        ASSERT_NE(b, nullptr);
        const engine::Size face = b->getContentSize();
        tap(b->convertToWorldSpace({face.width / 2, face.height / 2}));
        step(2);
        EXPECT_TRUE(NBSeventhHalfLayer::getInstance()->getChildren().empty());
    }
    // With both cards gone the tap reaches the listener; a total of 1 also shows that neither
    // closing tap leaked through.
    tap({10, 10});
    EXPECT_EQ(below, 1);
}

} // namespace
