#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The large card of one general: picture of the rank's form, kingdom icon,
// star frame and rank frame, from "ccbfiles/obj_general_card.ccbi"; the third
// layout "ccbfiles/obj_general_card3.ccbi" adds the name and the star marks.
// The layouts are drawn round the card's origin; the card's size is that of
// the star frame (plus the name in the third layout). A card is built once
// and never rebuilt. It has no buttons.
class QD_NodeGerCard : public engine::CCLayer,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_general_card.ccbi";
    static constexpr const char* kLayoutWithName = "ccbfiles/obj_general_card3.ccbi";
    static constexpr int kStarCount = 7;

    /// The owned general with that uid at its own type and rank; a general
    /// that is not owned keeps the layout's pictures. Autoreleased; null only
    /// when the node cannot be initialised.
    static QD_NodeGerCard* create(long long uid);
    /// The template `type` at `rank` (the layout's pictures without a template).
    static QD_NodeGerCard* create(short type, int rank);
    /// The template at rank 0.
    static QD_NodeGerCard* createWithType(unsigned short type);

    ~QD_NodeGerCard() override;

    /// Builds the named card ("obj_general_card3") of the template at
    /// `rank`: name "%s +%d" coloured by star, star marks up to the star.
    /// True in every case once the layer initialises.
    virtual bool initWithFirstType(unsigned short type, int rank);
    /// Builds the card of an owned general; true once the layer initialises.
    using engine::CCLayer::init;
    virtual bool init(long long uid);
    /// initWithType(type, 0).
    virtual bool initWithType(unsigned short type);
    /// Builds the card of a template at a rank; true once the layer initialises.
    virtual bool initWithType(unsigned short type, int rank);

    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The picture file shown; empty while the layout's picture stays.
    const std::string& getCardFile() const { return m_cardFile; }
    uint16_t getTypeID() const { return m_nTypeID; }
    long long getUID() const { return m_nUID; }
    engine::CCSprite* getCardFace() const { return m_pCardFace; }
    engine::CCSprite* getCountry() const { return m_pCountry; }
    engine::CCSprite* getQuality() const { return m_pQuallity; }
    engine::CCSprite* getElite() const { return m_pElite; }
    engine::CCSprite* getRankSprite() const { return m_pSpriteRank; }
    engine::CCLabelTTF* getNameLabel() const { return m_pGerName; }
    /// Star mark k (0-based), or null when the layout has none.
    engine::CCSprite* getStar(int k) const { return k >= 0 && k < kStarCount ? m_pStars[k] : nullptr; }

private:
    /// Reads `layout` with the card as owner and adds its root; false when
    /// the layer cannot initialise.
    bool readCard(const char* layout);
    /// Picture, kingdom icon, star frame and rank frame of the template.
    void showTemplate(unsigned short type, int rank);
    /// The card takes the star frame's size (plus `extraHeight`).
    void takeFrameSize(float extraHeight);

    engine::CCSprite* m_pCardFace = nullptr;  // retained
    engine::CCSprite* m_pCountry = nullptr;   // retained
    long long m_nUID = 0;
    engine::CCSprite* m_pQuallity = nullptr;  // retained
    engine::CCSprite* m_pElite = nullptr;     // retained
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained; no timeline is run
    uint16_t m_nTypeID = 0;
    engine::CCLabelTTF* m_pGerName = nullptr;            // retained
    engine::CCSprite* m_pStars[kStarCount] = {};         // retained
    engine::CCSprite* m_pSpriteRank = nullptr;           // retained
    std::string m_cardFile;
};
