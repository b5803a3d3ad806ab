// FilterPickCtl.so: the Power Select control library. Its exports (registration, the class
// factories of the control and its property page, the tool object) are the control module's.
