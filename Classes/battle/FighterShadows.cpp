#include "battle/FighterShadows.h"

#include "battle/MFHero.h"

#include "engine/scene/Sprite.h"

FighterShadows* FighterShadows::create() {
    return engine::makeAutoreleased<FighterShadows>();
}

void FighterShadows::add(MFHero* figure) {
    if (figure) m_figures.emplace_back(figure);
}

void FighterShadows::visit(engine::DrawList& list, const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // Siblings of the figures at no offset of their own: the figure's place in the parent is the
    // shadow's parent space.
    for (const engine::RefPtr<MFHero>& figure : m_figures) {
        engine::Sprite* shadow = figure->getShadow();
        if (figure->isVisible() && shadow)
            shadow->visit(list, parentToWorld * figure->nodeToParentTransform());
    }
}
