# Only forwarding headers are left here until their last includers switch.
