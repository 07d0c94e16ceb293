#include "platform/physics/ContactSolver.h"

#include <cmath>

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace hoyo {
namespace {

// A contact row keeps the normal only on the sides of moving bodies.
btVector3 normalOf(const btSolverConstraint& contact) {
    return contact.m_contactNormal1.length2() > 0.0f ? contact.m_contactNormal1 : -contact.m_contactNormal2;
}

bool inPlane(const btVector3& axis, const btVector3& normal) { return std::abs(axis.dot(normal)) < 0.5f; }

}  // namespace

// Each contact with rolling friction gets a row for spinning about its normal and two for
// rolling, about axes Bullet picks from the normal alone. Where the bodies already roll,
// the pair becomes one row about the axis they roll on, as Bullet does for sliding
// friction; from rest the pair is kept, so a ball can still be held on a gentle slope.
void ContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
    btConstraintArray& rows = m_tmpSolverContactRollingFrictionConstraintPool;
    int kept = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (kept != i) rows[kept] = rows[i];
        btSolverConstraint& first = rows[kept++];
        if (i + 1 >= rows.size() || rows[i + 1].m_frictionIndex != first.m_frictionIndex) continue;
        btVector3 normal = normalOf(m_tmpSolverContactConstraintPool[first.m_frictionIndex]);
        if (!inPlane(first.m_relpos1CrossNormal, normal) || !inPlane(rows[i + 1].m_relpos1CrossNormal, normal)) continue;
        btVector3 spin = relativeSpin(first);
        spin -= normal * normal.dot(spin);
        if (spin.length2() <= SIMD_EPSILON) continue;
        aimRollingRow(first, spin.normalized());
        ++i;  // the second row of the pair goes
    }
    rows.resize(kept);
}

btVector3 ContactSolver::relativeSpin(const btSolverConstraint& row) const {
    const btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
    const btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
    btVector3 spin(0, 0, 0);
    if (a.m_originalBody) spin += a.m_angularVelocity;
    if (b.m_originalBody) spin -= b.m_angularVelocity;
    return spin;
}

// The row as Bullet sets up a rolling friction row about `axis`, at the bodies' velocities
// before solving.
void ContactSolver::aimRollingRow(btSolverConstraint& row, const btVector3& axis) {
    const btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
    const btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
    const btRigidBody* bodyA = a.m_originalBody;
    const btRigidBody* bodyB = b.m_originalBody;
    btVector3 zero(0, 0, 0);
    row.m_relpos1CrossNormal = -axis;
    row.m_relpos2CrossNormal = axis;
    btVector3 inverseA = bodyA ? bodyA->getInvInertiaTensorWorld() * -axis : zero;
    btVector3 inverseB = bodyB ? bodyB->getInvInertiaTensorWorld() * axis : zero;
    row.m_angularComponentA = bodyA ? inverseA * bodyA->getAngularFactor() : zero;
    row.m_angularComponentB = bodyB ? inverseB * bodyB->getAngularFactor() : zero;
    row.m_jacDiagABInv = 1.0f / (inverseA.dot(-axis) + inverseB.dot(axis));
    btScalar velocity = (bodyA ? -axis.dot(a.m_angularVelocity) : 0.0f) + (bodyB ? axis.dot(b.m_angularVelocity) : 0.0f);
    row.m_rhs = -velocity * row.m_jacDiagABInv;
}

}  // namespace hoyo
