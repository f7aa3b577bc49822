// The windows of this subsystem arrive with their own issues.
