#pragma once
// The fighters' shadows, drawn together just under both figures. Each shadow still stands, scales
// and hides with its own figure, but drawn here the two of them go with the battle sheet's other
// pictures instead of splitting the figures' draws apart. Main thread only.
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <vector>

class MFHero;

class FighterShadows : public engine::Node {
  public:
    static FighterShadows* create();
    // The figure's shadow is drawn from now on, placed as though a child of the figure.
    void add(MFHero* figure);
    void visit(engine::DrawList& list, const engine::AffineTransform& parentToWorld) override;

  private:
    std::vector<engine::RefPtr<MFHero>> m_figures;
};
