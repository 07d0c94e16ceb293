#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace hoyo {

// Bullet's solver with rolling friction that brakes a ball's roll the same way whichever
// way it rolls. Bullet brakes the spin about two fixed axes of the contact plane, each up
// to the full limit, so a ball rolling at a slant to them lost the smaller part of its
// spin first and curved towards the nearest axis of the world.
class ContactSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

private:
    btVector3 relativeSpin(const btSolverConstraint& row) const;
    void aimRollingRow(btSolverConstraint& row, const btVector3& axis);
};

}  // namespace hoyo
