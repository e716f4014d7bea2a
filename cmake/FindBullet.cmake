# Finds the Bullet physics libraries (single precision) and defines the imported target Bullet::Bullet.
#
#   Bullet_FOUND, Bullet_INCLUDE_DIR, Bullet::Bullet

find_path(Bullet_INCLUDE_DIR btBulletDynamicsCommon.h PATH_SUFFIXES bullet)
find_library(Bullet_Dynamics_LIBRARY NAMES BulletDynamics)
find_library(Bullet_Collision_LIBRARY NAMES BulletCollision)
find_library(Bullet_LinearMath_LIBRARY NAMES LinearMath)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Bullet REQUIRED_VARS Bullet_INCLUDE_DIR Bullet_Dynamics_LIBRARY
                                  Bullet_Collision_LIBRARY Bullet_LinearMath_LIBRARY)

if(Bullet_FOUND AND NOT TARGET Bullet::Bullet)
  add_library(Bullet::Bullet INTERFACE IMPORTED)
  # Dynamics needs Collision, which needs LinearMath: keep this order on the link line.
  set_target_properties(Bullet::Bullet PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${Bullet_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${Bullet_Dynamics_LIBRARY};${Bullet_Collision_LIBRARY};${Bullet_LinearMath_LIBRARY}")
endif()
mark_as_advanced(Bullet_INCLUDE_DIR Bullet_Dynamics_LIBRARY Bullet_Collision_LIBRARY Bullet_LinearMath_LIBRARY)
